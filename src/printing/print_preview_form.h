#pragma once
// PrintPreviewForm: the chosen documents one page at a time, drawn by the same procedures that
// print them on a white paper whose size follows the printer's sheet and the zoom. The operator
// pages, zooms (50 % to 500 % in steps of 12.5), scrolls, prints the page shown or every page,
// and with "/SAVEFORM" saves the page as a Windows bitmap.
//
// Geometry follows the twips of the window design: the canvas (Display) is the paper with a
// 2000-twip margin on each side; the viewport (DisplayWindow) shows it at the zoom; the scroll
// bars count tens of twips of the canvas. A bar whose canvas fits the viewport has a negative
// maximum: its thumb then runs from 0 to that maximum and moves the canvas into the viewport,
// so centring both bars centres a small page.

#include "printing/document_printer.h"
#include "printing/print_preview_rules.h"

#include <QDialog>
#include <QImage>

#include <array>

class QAction;
class QLabel;
class QProgressBar;
class QScrollBar;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace brevant {

class PreviewPaper;

class PrintPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewForm(const PrintSession& session, QWidget* parent = nullptr);
    ~PrintPreviewForm() override;

    // Filled by the selection dialog before the window is shown.
    void ResetPrintTypes();
    void SelectPrintType(int documentType);

    // True once anything was printed from the window.
    bool FormResult() const { return m_formResult; }

    // The load steps (paper from the printer, full page, page 1, status bar); run when the
    // window is first shown, or earlier by a caller that wants the state before showing it.
    void Load();

    // ----- The commands, as the toolbar and the keys run them ----------------------------
    void FullPage();
    void ZoomIn();
    void ZoomOut();
    void NextPage();
    void PreviousPage();
    void Centre();
    void PrintPage();
    void PrintAll();
    void SaveForm();

    // ----- State ---------------------------------------------------------------------------
    double Zoom() const { return m_zoom; }
    int CurrentPage() const { return m_currentPage; }
    int CurrentDocument() const { return m_currentDocument; }
    // Panels 1-5 of the status bar.
    QString PanelText(int panel) const;
    // Toolbar buttons 1-12 (separators included).
    QAction* ToolbarButton(int index) const;
    QScrollBar* HorizScroll() const { return m_horizScroll; }
    QScrollBar* VertScroll() const { return m_vertScroll; }
    QWidget* DisplayWindow() const { return m_displayWindow; }
    QWidget* Display() const { return m_display; }
    QWidget* Paper() const;
    QProgressBar* ProgressBar() const { return m_progress; }
    QToolButton* PageSelectNext() const { return m_pageNext; }
    QToolButton* PageSelectPrevious() const { return m_pagePrevious; }

    // The page shown, drawn at a zoom on an image of the paper's size at that zoom (white
    // background). A null image when its memory exceeds the bitmap limit or cannot be had.
    QImage RenderPaper(double zoom) const;
    // The most memory a saved bitmap may take; a page that needs more is treated as too big
    // for the memory, like a failed allocation. 256 MiB unless set.
    void setBitmapMemoryLimit(qint64 bytes) { m_bitmapLimit = bytes; }
    // Zoom of the last bitmap written (0 before any).
    double LastSavedZoom() const { return m_lastSavedZoom; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void TakeZoom(const ZoomChange& change);
    friend class PreviewPaper;
    void BuildWindow();
    void LayoutWindow();
    void ApplyZoom();
    void RepaintPaper();
    void ScrollChanged();
    void SetBarMaximum(QScrollBar* bar, int maximum);
    int BarMaximum(const QScrollBar* bar) const;
    void StepBar(QScrollBar* bar, int direction);
    bool HandleKey(QKeyEvent* event);
    void SetActivity(bool printing, int documentType, int copy = 0);
    void ShowPageNumber();
    void ShowProgressBar();
    void PrintOne(int documentType);
    void AfterPrinting();
    void PaintPaper(QPainter& painter, const QRectF& area, double zoom) const;
    double PixelsPerTwip() const;

    PrintSession m_session;
    PreviewPages m_pages;
    bool m_loaded = false;
    bool m_formResult = false;
    double m_pageWidth = 0; // twips
    double m_pageHeight = 0;
    double m_zoom = 100;
    double m_offsetX = 0; // twips of the canvas, 0 or negative when it is larger than the viewport
    double m_offsetY = 0;
    int m_currentDocument = 0;
    int m_currentPage = 0;
    int m_highest;
    qint64 m_bitmapLimit = qint64(256) * 1024 * 1024;
    double m_lastSavedZoom = 0;
    int m_applying = 0; // zoom being applied: bar changes do not move the canvas yet

    QToolBar* m_toolbar;
    std::array<QAction*, 13> m_buttons{}; // 1-12
    QWidget* m_displayWindow;
    QWidget* m_display;
    PreviewPaper* m_paper;
    QScrollBar* m_horizScroll;
    QScrollBar* m_vertScroll;
    QWidget* m_pageSelect;
    QToolButton* m_pagePrevious;
    QToolButton* m_pageNext;
    QToolButton* m_centerButton;
    QStatusBar* m_statusBar;
    std::array<QLabel*, 6> m_panels{}; // 1-5
    QProgressBar* m_progress;
};

} // namespace brevant
