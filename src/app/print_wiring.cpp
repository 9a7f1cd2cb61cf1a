// The printing side of the main form's commands (see command_wiring.cpp).

#include "app/main_module.h"

#include "printing/print_command.h"
#include "printing/printer_selection.h"

namespace brevant {

std::unique_ptr<ProgramPrintHandler> PrintSequenceOf(Application& application) {
    PrintCommandContext printing;
    printing.brands = &application.brands();
    printing.settings = &application.settings();
    printing.saveFormEnabled = TheRunState().SaveFormEnabled;
    printing.programFolder = application.ProgramFolder();
    printing.printerChoice = &ThePrinterChoice();
    return std::make_unique<PrintSequence>(printing);
}

} // namespace brevant
