#include "printing/printer_description.h"

namespace brevant {

bool IsNoPrinter(const std::string& description) {
    return description.empty() || description == kNoPrinterDescription;
}

bool SplitPrinterDescription(const std::string& description, std::string& device, std::string& driver,
                             std::string& port) {
    if (IsNoPrinter(description)) {
        device = kNoPrinterDescription;
        return false;
    }
    device.clear();
    driver.clear();
    port.clear();
    const std::size_t first = description.find(',');
    if (first == std::string::npos) {
        device = description;
        return true;
    }
    device = description.substr(0, first);
    const std::size_t second = description.find(',', first + 1);
    if (second == std::string::npos) {
        driver = description.substr(first + 1);
        return true;
    }
    driver = description.substr(first + 1, second - first - 1);
    port = description.substr(second + 1);
    return true;
}

std::string JoinPrinterDescription(const std::string& device, const std::string& driver, const std::string& port) {
    return device + "," + driver + "," + port;
}

int FindPrinterIndex(const std::vector<PrinterIdentity>& installed, const std::string& description) {
    std::string device, driver, port;
    if (!SplitPrinterDescription(description, device, driver, port))
        return -1;
    const int count = static_cast<int>(installed.size());
    for (int i = 0; i < count; ++i)
        if (installed[i].device == device && installed[i].driver == driver && installed[i].port == port)
            return i;
    for (int i = 0; i < count; ++i)
        if (installed[i].device == device && installed[i].driver == driver)
            return i;
    for (int i = 0; i < count; ++i)
        if (installed[i].device == device)
            return i;
    return -1;
}

} // namespace brevant
