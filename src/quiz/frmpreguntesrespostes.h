#pragma once

#include "forms/form.h"

// The quiz dialog shown on a question square.
class frmPreguntesRespostes : public forms::Form {
public:
    frmPreguntesRespostes();
};
