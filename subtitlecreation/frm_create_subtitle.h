// The subtitle editor window. This first version is the window alone: it
// carries the program's title and asks before the program ends with it.
#pragma once

#include "platform/ui/form.h"

class frmCreateSubtitle : public vyx::platform::ui::Form,
                          public vyx::platform::ui::DefaultInstance<frmCreateSubtitle> {
public:
    frmCreateSubtitle();
    ~frmCreateSubtitle() override;

    void LoadEditor();

    // Makes Current() and shows it without waiting, as the only window of the
    // caption-timing product.
    static void Open();
};
