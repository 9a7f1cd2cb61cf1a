// Time to draw the documents to one-page PDF files (the target is under 500 ms for all five)
// and to the preview paper.

#include "printing/document_render.h"
#include "printing/documents.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace brevant;

DocumentData Sample(int mounting) {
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
    d.mounting = mounting;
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

void BM_AllFiveDocumentsToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const DocumentData d = Sample(0);
    for (auto _ : state)
        for (int document = 1; document <= 5; ++document)
            benchmark::DoNotOptimize(
                RenderDocumentToPdf(document, d, PaperKind::A4, dir.filePath(QStringLiteral("d.pdf"))));
}
BENCHMARK(BM_AllFiveDocumentsToPdf)->Unit(benchmark::kMillisecond);

void BM_OneDocumentToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const DocumentData d = Sample(0);
    const int document = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RenderDocumentToPdf(document, d, PaperKind::A4, dir.filePath(QStringLiteral("d.pdf"))));
}
BENCHMARK(BM_OneDocumentToPdf)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// One repaint of the preview paper at 100 % on a 96-dpi screen.
void BM_PreviewRepaint(benchmark::State& state) {
    const DocumentData d = Sample(0);
    QImage paper(794, 1123, QImage::Format_RGB32);
    const int document = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QPainter painter(&paper);
        PrintTarget target = PrintTarget::Preview(painter, QSizeF(21, 29.7), QRectF(0, 0, 794, 1123), 96);
        PrintDocument(document, 1.0, target, nullptr, d);
    }
}
BENCHMARK(BM_PreviewRepaint)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
