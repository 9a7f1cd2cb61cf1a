// Turns the user manual's Markdown source into "User Manual.pdf" with Qt's own text engine:
// a title page, a contents page with page numbers, then the chapters, each on a new page,
// with the page number and the manual's title at the foot of every page.
//
//   brevant-manual-pdf SOURCE.md OUTPUT.pdf VERSION

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>
#include <vector>

namespace {

struct Heading {
    int level;
    QString text;
    int page; // 1-based within the chapters
};

// Heading sizes and spacing, in points.
void StyleDocument(QTextDocument& doc, const QFont& body) {
    doc.setDefaultFont(body);
    bool firstChapter = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat bf = block.blockFormat();
        const int level = bf.headingLevel();
        if (level == 0) {
            if (!block.textList() && !QTextCursor(block).currentTable()) {
                bf.setBottomMargin(5);
                bf.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
                QTextCursor(block).setBlockFormat(bf);
            }
            continue;
        }
        if (level == 1) {
            if (!firstChapter)
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            firstChapter = false;
            bf.setBottomMargin(14);
        } else {
            bf.setTopMargin(level == 2 ? 14 : 10);
            bf.setBottomMargin(6);
        }
        QTextCursor c(block);
        c.setBlockFormat(bf);
        c.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat cf;
        cf.setFontWeight(QFont::Bold);
        cf.setFontPointSize(level == 1 ? 20 : level == 2 ? 14 : 11.5);
        cf.setForeground(level == 1 ? QColor(96, 0, 0) : QColor(30, 30, 30));
        c.mergeCharFormat(cf);
    }
    // Tables: thin rules, some room in the cells, the full width of the page.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextCursor c(block);
        if (QTextTable* table = c.currentTable()) {
            QTextTableFormat tf = table->format();
            if (tf.property(QTextFormat::UserProperty).toBool())
                continue;
            tf.setProperty(QTextFormat::UserProperty, true);
            tf.setBorder(0.5);
            tf.setBorderBrush(QColor(120, 120, 120));
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setCellSpacing(0);
            tf.setCellPadding(4);
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            tf.setTopMargin(4);
            tf.setBottomMargin(8);
            table->setFormat(tf);
            // The header row in bold on a light shade.
            for (int col = 0; col < table->columns(); ++col) {
                QTextTableCell cell = table->cellAt(0, col);
                QTextCharFormat shade = cell.format();
                shade.setBackground(QColor(236, 230, 230));
                cell.setFormat(shade);
            }
        }
    }
}

QFont BodyFont() {
    for (const QString& family : {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}) {
        if (QFontDatabase::hasFamily(family))
            return QFont(family, 10);
    }
    return QFont(QString(), 10);
}

QFont SansFont(double points, bool bold) {
    QFont f(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")) ? QStringLiteral("Liberation Sans")
                                                                        : QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Lays a document out on pages of the given size (device pixels) and returns its page count.
int Paginate(QTextDocument& doc, QPaintDevice* device, QSizeF page) {
    doc.documentLayout()->setPaintDevice(device);
    doc.setPageSize(page);
    return doc.pageCount();
}

void DrawPage(QPainter& p, QTextDocument& doc, int index, QSizeF page, QPointF origin) {
    p.save();
    p.translate(origin.x(), origin.y() - index * page.height());
    const QRectF clip(0, index * page.height(), page.width(), page.height());
    doc.drawContents(&p, clip);
    p.restore();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: brevant-manual-pdf SOURCE.md OUTPUT.pdf VERSION\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "brevant-manual-pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    const QString version = QString::fromLocal8Bit(argv[3]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString partial = output + QStringLiteral(".part");

    bool ok = false;
    {
        QPdfWriter writer(partial);
        writer.setTitle(QStringLiteral("Brevant User Manual"));
        writer.setCreator(QStringLiteral("Brevant"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(22, 20, 22, 18),
                                         QPageLayout::Millimeter));
        const QRectF area = writer.pageLayout().paintRectPixels(writer.resolution());
        const double footer = writer.resolution() * 0.45; // room for the page foot
        const QSizeF page(area.width(), area.height() - footer);

        QTextDocument chapters;
        chapters.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
        // The source starts with the manual's title, which goes on the title page instead.
        QString title = QStringLiteral("Brevant User Manual");
        {
            QTextBlock first = chapters.begin();
            if (first.blockFormat().headingLevel() == 1 && first.text().startsWith(QStringLiteral("Brevant"))) {
                title = first.text();
                QTextCursor c(first);
                c.select(QTextCursor::BlockUnderCursor);
                c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
                c.removeSelectedText();
            }
        }
        StyleDocument(chapters, BodyFont());
        const int chapterPages = Paginate(chapters, &writer, page);

        std::vector<Heading> headings;
        for (QTextBlock block = chapters.begin(); block.isValid(); block = block.next()) {
            const int level = block.blockFormat().headingLevel();
            if (level < 1 || level > 2)
                continue;
            const QRectF box = chapters.documentLayout()->blockBoundingRect(block);
            headings.push_back({level, block.text(), static_cast<int>(box.top() / page.height()) + 1});
        }

        // The contents: one line per chapter and section, with its page (counted from the
        // title page, which is page 1).
        auto buildContents = [&](int frontPages) {
            QString html =
                QStringLiteral("<h1>Contents</h1><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">");
            for (const Heading& h : headings) {
                const QString indent = h.level == 1 ? QString() : QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
                const QString weight = h.level == 1 ? QStringLiteral("bold") : QStringLiteral("normal");
                html += QStringLiteral("<tr><td style=\"font-weight:%1\">%2%3</td><td align=\"right\" "
                                       "style=\"font-weight:%1\">%4</td></tr>")
                            .arg(weight, indent, h.text.toHtmlEscaped())
                            .arg(h.page + frontPages);
            }
            html += QStringLiteral("</table>");
            return html;
        };
        QTextDocument contents;
        contents.setDefaultFont(BodyFont());
        contents.setHtml(buildContents(2));
        int contentsPages = Paginate(contents, &writer, page);
        if (contentsPages != 1) {
            contents.setHtml(buildContents(1 + contentsPages));
            contentsPages = Paginate(contents, &writer, page);
        }
        for (QTextBlock block = contents.begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() == 1) {
                QTextCursor c(block);
                c.select(QTextCursor::BlockUnderCursor);
                QTextCharFormat cf;
                cf.setFontPointSize(20);
                cf.setFontWeight(QFont::Bold);
                cf.setForeground(QColor(96, 0, 0));
                c.mergeCharFormat(cf);
            }
        }
        Paginate(contents, &writer, page);

        QPainter p;
        if (!p.begin(&writer)) {
            std::fprintf(stderr, "brevant-manual-pdf: cannot write %s\n", qPrintable(partial));
            return 1;
        }
        const double dpi = writer.resolution();
        const QPointF origin(0, 0);
        int pageNumber = 1;
        auto foot = [&](int number) {
            p.save();
            p.setFont(SansFont(8, false));
            p.setPen(QColor(90, 90, 90));
            const QRectF footRect(0, area.height() - footer * 0.6, area.width(), footer * 0.6);
            p.drawLine(QPointF(0, footRect.top()), QPointF(area.width(), footRect.top()));
            p.drawText(footRect, Qt::AlignLeft | Qt::AlignBottom, title);
            p.drawText(footRect, Qt::AlignRight | Qt::AlignBottom, QString::number(number));
            p.restore();
        };

        // Title page.
        p.setPen(QColor(96, 0, 0));
        p.setFont(SansFont(40, true));
        p.drawText(QRectF(0, area.height() * 0.28, area.width(), dpi * 0.8), Qt::AlignCenter,
                   QStringLiteral("BREVANT"));
        p.setFont(SansFont(16, false));
        p.drawText(QRectF(0, area.height() * 0.28 + dpi * 0.85, area.width(), dpi * 0.4), Qt::AlignCenter,
                   QStringLiteral("Epirb Programming Utility"));
        p.setPen(QColor(30, 30, 30));
        p.setFont(SansFont(22, true));
        p.drawText(QRectF(0, area.height() * 0.45, area.width(), dpi * 0.6), Qt::AlignCenter,
                   QStringLiteral("User Manual"));
        p.setFont(SansFont(11, false));
        p.drawText(QRectF(0, area.height() * 0.45 + dpi * 0.65, area.width(), dpi * 0.35), Qt::AlignCenter,
                   QStringLiteral("Version %1").arg(version));
        p.drawText(QRectF(0, area.height() * 0.80, area.width(), dpi * 0.9), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Factory, Agents, Skarvik and Engineering test editions\nTarnwick Ltd."));
        ++pageNumber;

        for (int i = 0; i < contentsPages; ++i) {
            writer.newPage();
            DrawPage(p, contents, i, page, origin);
            foot(pageNumber++);
        }
        for (int i = 0; i < chapterPages; ++i) {
            writer.newPage();
            DrawPage(p, chapters, i, page, origin);
            foot(pageNumber++);
        }
        ok = p.end();
    }
    if (!ok) {
        QFile::remove(partial);
        return 1;
    }
    // Replace the output in one step, so an interrupted build never leaves half a manual.
    QFile::remove(output);
    if (!QFile::rename(partial, output)) {
        std::fprintf(stderr, "brevant-manual-pdf: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
