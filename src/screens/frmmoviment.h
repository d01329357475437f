#pragma once

#include "forms/form.h"

// The congratulation window shown on reaching the last square.
class frmMoviment : public forms::Form {
public:
    frmMoviment();
};
