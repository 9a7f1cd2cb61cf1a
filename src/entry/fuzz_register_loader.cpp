// libFuzzer target: any bytes as "Country Register.Dat" (and, after a NUL byte, as the
// configuration file's user-added countries). Loading must end, never crash, and leave a
// register whose entries keep their links inside the register.

#include "entry/country_register.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Answers Retry (or No) to the first few boxes, then closes, so every path is taken and
// every loading ends.
class FuzzOperator : public brevant::ScriptedOperator {
public:
    brevant::MsgResult ask(const brevant::OperatorMessage& message) override {
        const bool giveUp = ++m_boxes > 3;
        switch (message.buttons) {
        case brevant::MsgButtons::RetryCancel:
            return giveUp ? brevant::MsgResult::Cancel : brevant::MsgResult::Retry;
        case brevant::MsgButtons::YesNo:
            return giveUp ? brevant::MsgResult::Yes : brevant::MsgResult::No;
        default:
            return brevant::MsgResult::Ok;
        }
    }

private:
    int m_boxes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string registerText = input.substr(0, nul);
    const std::string configuration = nul == std::string::npos ? std::string() : input.substr(nul + 1);

    FuzzOperator op;
    brevant::CountryRegister reg;
    const int edition = size % 4;
    const brevant::FatalError fatal = brevant::LoadCountryRegisterText(reg, registerText, nullptr, edition, op);
    if (fatal && fatal.code != brevant::kErrRegisterAbandoned)
        std::abort();
    if (!fatal) {
        brevant::LoadUserAddedCountries(reg, brevant::IniDocument(configuration), 50, op);
        for (int mid : reg.MidsInUse()) {
            const brevant::CountryEntry& e = reg.Entry(mid);
            if (e.SerialProtocolMID < 0 || e.SerialProtocolMID > 999 || e.SourceMID < 0 || e.SourceMID > 999)
                std::abort();
            if (e.Name.empty() || e.ShortName.empty())
                std::abort();
        }
    }
    return 0;
}
