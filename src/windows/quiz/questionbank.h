// SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringView>

#include <array>

namespace quiz {

// One question about the town and the one answer that counts as right, compared
// letter for letter: case, accents, spaces and apostrophes all count.
struct QuestionAndAnswer {
    QStringView question;
    QStringView answer;
};

inline constexpr int questionCount = 10;

// The quiz's whole content; the question that the dialog keeps in slot k is entry k - 1.
const std::array<QuestionAndAnswer, questionCount>& questionBank();

} // namespace quiz
