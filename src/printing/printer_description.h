#pragma once
// Printer descriptions: one text "device,driver,port" names an installed printer the way the
// configuration stores it ("<none>" or an empty text: no printer). On CUPS the device is the
// queue name, the driver the printer's make and model and the port its device URI.

#include <string>
#include <vector>

namespace brevant {

inline constexpr const char* kNoPrinterDescription = "<none>";

struct PrinterIdentity {
    std::string device;
    std::string driver;
    std::string port;
};

bool IsNoPrinter(const std::string& description);

// Fills device, driver and port and returns true; for "<none>" or an empty text sets device to
// "<none>", leaves driver and port alone and returns false. Commas after the second stay in
// the port.
bool SplitPrinterDescription(const std::string& description, std::string& device, std::string& driver,
                             std::string& port);
std::string JoinPrinterDescription(const std::string& device, const std::string& driver, const std::string& port);

// The index of the installed printer a description names, or -1. Three passes over the list,
// each from the lowest index: device, driver and port equal; then device and driver; then the
// device alone. So a printer whose port or driver changed since it was stored is still found.
int FindPrinterIndex(const std::vector<PrinterIdentity>& installed, const std::string& description);

} // namespace brevant
