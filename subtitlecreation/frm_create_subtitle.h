// The subtitle editor window. This first version is the window alone: it
// carries the program's title and asks before the program ends with it.
#pragma once

#include <memory>

#include "platform/ui/form.h"

class frmCreateSubtitle : public vyx::platform::ui::Form {
public:
    frmCreateSubtitle();
    ~frmCreateSubtitle() override;

    void LoadEditor();

    static frmCreateSubtitle* Current();
    // Shown without waiting, as the only window of the caption-timing product.
    static void Open();
    static void Release();
};
