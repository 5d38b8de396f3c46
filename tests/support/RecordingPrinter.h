#pragma once
// A printer that records what is printed on it: every text with its page, place, font and
// colour, every line with its width, and the pages started. It measures like an A4 PDF page
// at 1200 dots per inch and writes nothing. Positions are kept in twips from the corner of
// the page (the device's own origin), so a test compares them with the print area's.
#include "print/PrintDevice.h"
#include <QImage>
#include <QPaintEngine>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextItem>
#include <memory>
#include <vector>

namespace vemo::test {

struct PrintedText {
    int page = 1;
    double x = 0, baseline = 0;  // twips
    QString text;
    QFont font;
    QColor colour;
    // The text's box: its advance and the font's ascent and descent, in twips.
    double width = 0, ascent = 0, descent = 0;
    bool landscape = false;  // the page it stands on
};

struct PrintedLine {
    int page = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // twips
    double dots = 0;                        // pen width in printer dots (1/300 inch)
    QColor colour;
};

struct PrintRecord {
    std::vector<PrintedText> texts;
    std::vector<PrintedLine> lines;
    int images = 0;
    QImage lastImage;  // the last image printed
    int pages = 0;  // pages of the jobs begun (a job that prints starts one page)
    int jobs = 0;

    void clear() { *this = {}; }
    // The texts equal to `t`, in the order printed.
    std::vector<PrintedText> find(const QString& t) const
    {
        std::vector<PrintedText> out;
        for (const auto& p : texts)
            if (p.text == t)
                out.push_back(p);
        return out;
    }
    const PrintedText* first(const QString& t) const
    {
        for (const auto& p : texts)
            if (p.text == t)
                return &p;
        return nullptr;
    }
    int count(const QString& t) const { return int(find(t).size()); }
    // The texts of one line (same page and baseline), left to right.
    QStringList lineOf(const PrintedText& at) const
    {
        std::vector<const PrintedText*> on;
        for (const auto& p : texts)
            if (p.page == at.page && std::abs(p.baseline - at.baseline) < 1)
                on.push_back(&p);
        std::sort(on.begin(), on.end(), [](auto* a, auto* b) { return a->x < b->x; });
        QStringList out;
        for (auto* p : on)
            out << p->text;
        return out;
    }
    // Every text of a page, in the order printed.
    QStringList pageTexts(int page) const
    {
        QStringList out;
        for (const auto& p : texts)
            if (p.page == page)
                out << p.text;
        return out;
    }
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine(PrintRecord& rec, const double& twipsPerDot)
        : QPaintEngine(QPaintEngine::AllFeatures), rec_(rec), twips_(twipsPerDot)
    {
    }
    bool begin(QPaintDevice*) override
    {
        ++rec_.jobs;
        ++rec_.pages;
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap& pm, const QRectF&) override
    {
        ++rec_.images;
        rec_.lastImage = pm.toImage();
    }
    void drawImage(const QRectF&, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        ++rec_.images;
        rec_.lastImage = image;
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        const auto* page = static_cast<const QPagedPaintDevice*>(painter()->device());
        rec_.texts.push_back({rec_.pages, p.x() * twips_, p.y() * twips_, ti.text(), ti.font(),
                              painter()->pen().color(), ti.width() * twips_, ti.ascent() * twips_,
                              ti.descent() * twips_, page->pageLayout().orientation() == QPageLayout::Landscape});
    }
    void drawLines(const QLineF* lines, int n) override
    {
        const QPen pen = painter()->pen();
        for (int i = 0; i < n; ++i)
            rec_.lines.push_back({rec_.pages, lines[i].x1() * twips_, lines[i].y1() * twips_,
                                  lines[i].x2() * twips_, lines[i].y2() * twips_,
                                  pen.widthF() * twips_ / (PrintDevice::TwipsPerInch / 300), pen.color()});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    PrintRecord& rec_;
    const double& twips_;
};

// The device: a PDF writer whose painting is recorded instead of written.
class RecordingWriter : public QPdfWriter {
public:
    RecordingWriter(const QString& unusedPath, PrintRecord& rec)
        : QPdfWriter(unusedPath), rec_(rec), engine_(rec, twipsPerDot_)
    {
        setResolution(1200);
        setPageSize(QPageSize(QPageSize::A4));
        setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        twipsPerDot_ = PrintDevice::TwipsPerInch / 1200.0;
    }
    bool newPage() override
    {
        ++rec_.pages;
        return true;
    }

protected:
    QPaintEngine* paintEngine() const override { return &engine_; }

private:
    PrintRecord& rec_;
    double twipsPerDot_ = 1.2;
    mutable RecordingEngine engine_;
};

// A recording printer and the devices print jobs open on it.
class RecordingPrinter {
public:
    PrintRecord record;

    RecordingPrinter() : writer_(dir_.filePath(QStringLiteral("unused.pdf")), record) {}
    // A new print device on the printer (what PrintState::OpenDevice hands out).
    std::unique_ptr<PrintDevice> device() { return std::make_unique<PrintDevice>(writer_); }
    QPagedPaintDevice& paintDevice() { return writer_; }

private:
    QTemporaryDir dir_;
    RecordingWriter writer_;
};

} // namespace vemo::test
