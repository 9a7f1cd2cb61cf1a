#pragma once
// Private helper of the document procedures: the primitives with the target, zoom and progress
// bound, so that a document reads as its list of items in drawing order. Every item, font
// changes included, is one progress step.

#include "printing/documents.h"
#include "printing/glyphs.h"

#include <string>

namespace brevant {

enum FontStyle : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

class Sheet {
public:
    Sheet(PrintTarget& target, double zoom, PrintProgressBar* bar, int total)
        : m_target(target), m_zoom(zoom), m_bar(bar), m_total(total) {}

    PrintTarget& target() { return m_target; }
    double zoom() const { return m_zoom; }
    int steps() const { return m_done; }

    void Font(const char* name, double size, unsigned style = Regular, bool transparent = true) {
        SetPrintFont(m_target, m_zoom, name, size, style & Bold, style & Italic, style & Underline, false, transparent);
        Step();
    }
    void Arial(double size, unsigned style = Regular) { Font(kArial, size, style); }
    void Wingdings(double size, unsigned style = Regular) { Font(kWingdings, size, style); }

    void Text(double x, double y, const std::string& text, int alignment = AlignLeft) {
        PrintTextAt(m_target, x, y, text, alignment);
        Step();
    }
    void Line(double x1, double y1, double x2, double y2, double width, int style = StyleSolid) {
        DrawLine(m_target, m_zoom, x1, y1, x2, y2, width, Qt::black, style);
        Step();
    }
    void Box(double x, double y, double w, double h, double width, int style = StyleSolid) {
        DrawBox(m_target, m_zoom, x, y, w, h, width, Qt::black, false, style);
        Step();
    }
    void FilledBox(double x, double y, double w, double h, QColor colour) {
        DrawBox(m_target, m_zoom, x, y, w, h, 1, colour, true, StyleSolid);
        Step();
    }
    void RoundBox(double x, double y, double w, double h, double corner, double width, int style = StyleSolid) {
        DrawRoundBox(m_target, m_zoom, x, y, w, h, corner, corner, width, Qt::black, false, style);
        Step();
    }
    void Glyph(double x, double y, int code) {
        DrawGlyph(m_target, x, y, code);
        Step();
    }
    void Tick(double x, double y, int state) {
        DrawTickMark(m_target, m_zoom, x, y, state);
        Step();
    }
    // A field label and the line to write on, counted as one step.
    void LabelAndLine(double x, double y, const std::string& label, double x1, double x2, double lineY) {
        PrintTextAt(m_target, x, y, label, AlignLeft);
        DrawLine(m_target, m_zoom, x1, lineY, x2, lineY, 1, Qt::black, StyleSolid);
        Step();
    }
    // Counts a drawing call made directly on the target.
    void Step() { UpdatePrintProgress(m_bar, ++m_done, m_total); }
    // The page is complete: the bar shows it whatever the steps came to.
    void Finish() { UpdatePrintProgress(m_bar, m_total, m_total); }

private:
    PrintTarget& m_target;
    double m_zoom;
    PrintProgressBar* m_bar;
    int m_total;
    int m_done = 0;
};

} // namespace brevant
