// Repaint time of the print preview's paper at 100 % (target: under 50 ms), for each document:
// a real PrintPreviewForm on the offscreen platform, its paper repainted synchronously. Also the
// paper drawn at 300 % onto an image, as "Save Form" does.

#include "printing/print_preview_form.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

using namespace brevant;

// An A4 printer that prints nothing: the preview only reads its sheet.
class SheetOnly : public DocumentPrinter {
public:
    int PageWidthTwips() override { return 11906; }
    int PageHeightTwips() override { return 16838; }
    std::string PaperName() override { return "A4, 210 \u00D7 297 mm."; }
    std::string DeviceName() override { return "PDF"; }
    std::string Port() override { return "cups-pdf:/"; }
    void PrintDocument(int, const DocumentData&, PrintProgressBar*) override {}
    void NewPage() override {}
    void EndDoc() override {}
};

DocumentData Sample() {
    DocumentData d;
    d.beaconId = "1D043C4802FFBFF";
    d.messageHex = "FF FE 2F 8E 82 1E 24 01 7F DF FB 7A 89 F7 83 E0 F6 6C ";
    d.protocolCode = 10;
    d.protocolDescription = "MMSI / STD. LOCATION";
    d.beaconFamily = 2;
    d.programmingNumber = "123456";
    d.flagMid = 232;
    d.registerMid = 232;
    d.registerShortName = "GBR";
    d.brand = 5;
    d.brandEntry = "Tarnwick|Fulmar 406 GPS";
    d.brandAddress = "Tarnwick Ltd.\rQuayside Works\rHarbour Road\rTarnwick\rCornwall\rUnited Kingdom";
    d.brandTelephone = "+44 (0)1632 960123";
    d.brandFacsimile = "+44 (0)1632 960124";
    d.mounting = 0;
    d.protocolSelection = 1;
    d.serial1 = "32";
    d.serial2 = "1234";
    d.vesselName = "NORTH STAR";
    d.shipEpirbNumber = "2";
    d.batteryMonth = "Mar";
    d.batteryYear = "2030";
    d.programmingResult = 1;
    d.programCount = 7;
    d.registrationContact = [](const std::string& section, int) -> std::string {
        if (section == "ADDRESS")
            return "UK Distress & Security Beacon Registry\r\nMCA Falmouth\r\nPendennis Point, Castle Drive\r\n"
                   "Falmouth\r\nCornwall TR11 4WZ\r\nUnited Kingdom";
        return section == "TELEPHONE" ? "+44 (0)20 3817 2006" : "+44 (0)1326 319264";
    };
    return d;
}

// Counts the paints a widget receives, so a repaint that drew nothing shows.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Preview {
    explicit Preview(int document) {
        session.edition = 0;
        session.data = Sample();
        session.printer = &printer;
        form = std::make_unique<PrintPreviewForm>(session);
        form->ResetPrintTypes();
        form->SelectPrintType(document);
        // A window whose full page is below 50 %: one step in is 50 %, four more are 100 %.
        form->resize(1000, 700);
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        form->ZoomIn();
        while (form->Zoom() < 100)
            form->ZoomIn();
        // The whole sheet in view, so a repaint draws all of it.
        form->Paper()->window()->resize(1000, 1400);
        QApplication::processEvents();
    }
    SheetOnly printer;
    PrintSession session;
    std::unique_ptr<PrintPreviewForm> form;
};

void BM_PreviewRepaint100(benchmark::State& state) {
    Preview p(static_cast<int>(state.range(0)));
    if (p.form->Zoom() != 100) {
        state.SkipWithError("the zoom is not 100 %");
        return;
    }
    PaintCounter counter;
    p.form->Paper()->installEventFilter(&counter);
    for (auto _ : state)
        p.form->Paper()->repaint();
    if (counter.paints != static_cast<int>(state.iterations()))
        state.SkipWithError("the paper was not painted on every repaint");
    state.SetLabel(DocumentName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PreviewRepaint100)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_SaveFormImage300(benchmark::State& state) {
    Preview p(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(p.form->RenderPaper(300));
    state.SetLabel(DocumentName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SaveFormImage300)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
