#pragma once

#include "forms/commandbutton.h"
#include "forms/form.h"

// The title window shown before play.
class frmportada : public forms::Form {
public:
    frmportada();

    forms::CommandButton* Command1;

    void Command1_Click();
};
