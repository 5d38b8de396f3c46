#pragma once
// Reads a PDF back with poppler's pdftotext -bbox: the pages with their size and every word
// with its box, in points from the top-left corner of the page; and the printed lines made of
// them.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;

    // The words of the page joined by blanks, in reading order.
    QString text() const
    {
        QStringList all;
        for (const auto& w : words)
            all << w.text;
        return all.join(QLatin1Char(' '));
    }
    // Words equal to `text`.
    std::vector<PdfWord> find(const QString& text) const
    {
        std::vector<PdfWord> out;
        for (const auto& w : words)
            if (w.text == text)
                out.push_back(w);
        return out;
    }
    int count(const QString& text) const { return int(find(text).size()); }
    // The words on the line of the first word `word`, left to right; none when it is absent.
    QStringList lineOf(const QString& word) const
    {
        const auto hits = find(word);
        if (hits.empty())
            return {};
        const double mid = (hits[0].yMin + hits[0].yMax) / 2;
        std::vector<PdfWord> line;
        for (const auto& w : words)
            if (w.yMin <= mid && w.yMax >= mid)
                line.push_back(w);
        std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
        QStringList out;
        for (const auto& w : line)
            out << w.text;
        return out;
    }
    // Words that start with `prefix`.
    int countPrefix(const QString& prefix) const
    {
        int n = 0;
        for (const auto& w : words)
            n += w.text.startsWith(prefix) ? 1 : 0;
        return n;
    }
};

struct PdfDoc {
    QString error;  // empty when the file was read
    std::vector<PdfPage> pages;
};

inline PdfDoc readPdfWords(const QString& path)
{
    PdfDoc doc;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        doc.error = QStringLiteral("pdftotext is not installed (package poppler-utils)");
        return doc;
    }
    if (!QFile::exists(path)) {
        doc.error = QStringLiteral("no PDF file at ") + path;
        return doc;
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        doc.error = QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return doc;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const char* const pagePattern = R"re(<page width="([\d.]+)" height="([\d.]+)">)re";
    static const char* const wordPattern =
        R"re(<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)re";
    static const QRegularExpression pageRe(QString::fromLatin1(pagePattern));
    static const QRegularExpression wordRe(QString::fromLatin1(wordPattern));
    const QStringList chunks = html.split(QStringLiteral("<page "));
    for (int i = 1; i < chunks.size(); ++i) {
        const QString chunk = QStringLiteral("<page ") + chunks[i];
        PdfPage page;
        if (auto m = pageRe.match(chunk); m.hasMatch()) {
            page.width = m.captured(1).toDouble();
            page.height = m.captured(2).toDouble();
        }
        auto it = wordRe.globalMatch(chunk);
        while (it.hasNext()) {
            const auto m = it.next();
            QString t = m.captured(5);
            t.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
            page.words.push_back({t, m.captured(1).toDouble(), m.captured(2).toDouble(),
                                  m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

// The printed lines of every page, each its words left to right ("ﬁ" read as "fi").
inline QStringList PdfLines(const PdfDoc& doc)
{
    QStringList out;
    for (const PdfPage& page : doc.pages) {
        std::vector<PdfWord> words = page.words;
        auto mid = [](const PdfWord& w) { return (w.yMin + w.yMax) / 2; };
        std::sort(words.begin(), words.end(), [&](const PdfWord& a, const PdfWord& b) { return mid(a) < mid(b); });
        std::vector<std::vector<PdfWord>> lines;
        for (const PdfWord& w : words) {
            if (lines.empty() || mid(w) - mid(lines.back().front()) > (w.yMax - w.yMin) / 2)
                lines.emplace_back();
            lines.back().push_back(w);
        }
        for (auto& line : lines) {
            std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
            QStringList texts;
            for (const PdfWord& w : line)
                texts << w.text.normalized(QString::NormalizationForm_KC);  // "ﬁ" is "fi"
            out << texts.join(' ');
        }
    }
    return out;
}

// Words printed over another on a line that tells of a file left out (a figure not read, a
// mark, a note).
inline QStringList PdfOverprinted(const PdfDoc& doc)
{
    QStringList out;
    auto sameLine = [](const PdfWord& a, const PdfWord& b) {
        return std::abs((a.yMin + a.yMax) / 2 - (b.yMin + b.yMax) / 2) < (a.yMax - a.yMin) / 2;
    };
    for (const PdfPage& page : doc.pages)
        for (const PdfWord& a : page.words) {
            const bool telling = std::any_of(page.words.begin(), page.words.end(), [&](const PdfWord& w) {
                return sameLine(a, w) && (w.text == "read" || w.text == "out" || w.text == "out,");
            });
            if (!telling)
                continue;
            for (const PdfWord& b : page.words)
                if (&a != &b && sameLine(a, b) && a.xMin <= b.xMin && a.xMax > b.xMin + 0.5)
                    out << a.text + " / " + b.text;
        }
    return out;
}

// Words of a page printed over one another, or run together into one word ("ProceedsIndex",
// "100.0029.95"), or past the page's edges, or a figure shown as "#"; a word printed as only
// the start of one of `whole` (three letters or more of it) was cut to fit.
inline QStringList PdfWordsPrintedOver(const PdfDoc& doc, const QStringList& whole = {})
{
    static const QRegularExpression runTogether(QStringLiteral("[a-z][A-Z]|\\d\\.\\d+\\D*\\.\\d|%[\\w(]"));
    static const QRegularExpression hashes(QStringLiteral("^#+$"));
    QStringList out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const PdfPage& page = doc.pages[p];
        const QString at = QStringLiteral("page %1: ").arg(p + 1);
        const auto& w = page.words;
        for (size_t i = 0; i < w.size(); ++i) {
            if (w[i].text.contains(runTogether) || w[i].text.contains(hashes))
                out << at + w[i].text;
            for (const QString& word : whole)
                if (w[i].text.size() >= 3 && w[i].text != word && word.startsWith(w[i].text))
                    out << at + w[i].text + " cut from " + word;
            if (w[i].xMin < -0.5 || w[i].xMax > page.width + 0.5 || w[i].yMin < -0.5 || w[i].yMax > page.height + 0.5)
                out << at + w[i].text + " past the edge";
            for (size_t j = i + 1; j < w.size(); ++j) {
                const double dx = std::min(w[i].xMax, w[j].xMax) - std::max(w[i].xMin, w[j].xMin);
                const double dy = std::min(w[i].yMax, w[j].yMax) - std::max(w[i].yMin, w[j].yMin);
                const double h = std::min(w[i].yMax - w[i].yMin, w[j].yMax - w[j].yMin);
                if (dx > 0.3 && dy > 0.3 * h)
                    out << at + w[i].text + " / " + w[j].text;
            }
        }
    }
    return out;
}
