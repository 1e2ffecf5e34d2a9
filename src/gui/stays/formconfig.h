// TFormConfig: time and billing configuration, and where printouts go.
#pragma once

class QWidget;

namespace vellamar {
class TLogon;
}

namespace vellamar::gui {

// Creates the window, shows it modally (through Prompts) and frees it.
void openFormConfig(TLogon &logon, QWidget *parent);

} // namespace vellamar::gui
