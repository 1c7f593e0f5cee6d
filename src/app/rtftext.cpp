/*
 * Turns RTF bytes into simple HTML in one pass over the input. A stack of GroupState copies
 * follows the braces, so formatting set inside a group ends at its closing brace. Plain bytes
 * collect in m_bytes and are decoded as Windows-1250 just before the format changes or markup is
 * added. emitText opens a new styled span whenever the current state differs from the open one.
 * Groups whose destination is not body text are marked skip and produce nothing until they close.
 */
#include "app/rtftext.h"
#include "core/encoding.h"
#include <QList>
#include <QSet>

namespace tovrin {

namespace {

// The character format and reading mode of one brace group; the reader copies it on '{' and drops
// the copy on '}'.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // RTF font sizes are in half points; 24 is 12 pt.
    int halfPoints = 24;
    // Set for a destination that is not body text; inherited by nested groups, so their text is
    // dropped too.
    bool skip = false;
    int uc = 1;
};

// Destinations whose content is not document text: a control word from this set makes apply mark
// the current group skipped.
const QSet<QByteArray> &skippedDestinations()
{
    static const QSet<QByteArray> s = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl", "headerr", "headerf",
        "footerl", "footerr", "footerf", "listtable", "listoverridetable", "rsidtbl", "xmlnstbl", "themedata",
        "colorschememapping", "latentstyles", "datastore", "object", "generator", "filetbl", "revtbl", "pgdsctbl",
        "fldinst", "footnote", "annotation", "bkmkstart", "bkmkend", "mmathPr", "wgrffmtfilter", "userprops"};
    return s;
}

class Reader {
public:
    explicit Reader(const QByteArray &in) : m_in(in) {}

    QString run()
    {
        // The base state, so st() has a group even outside all braces.
        m_stack.append(GroupState());
        const qsizetype n = m_in.size();
        while (m_pos < n) {
            const char c = m_in.at(m_pos);
            if (c == '{') {
                // A new group starts as a copy of its parent, inheriting bold, size and skip.
                m_stack.append(m_stack.last());
                ++m_pos;
                m_groupStart = true;
                continue;
            }
            if (c == '}') {
                closeRun();
                // Text still pending is written under the group's own format first; the base state
                // is never popped, so a stray '}' leaves st() valid.
                if (m_stack.size() > 1)
                    m_stack.removeLast();
                ++m_pos;
                m_groupStart = false;
                continue;
            }
            if (c == '\\') {
                controlWord();
                m_groupStart = false;
                continue;
            }
            m_groupStart = false;
            // Line breaks in the source are layout only; a break in the text needs \par, \line or
            // a backslash before the newline.
            if (c == '\r' || c == '\n') {
                ++m_pos;
                continue;
            }
            m_bytes.append(c);
            ++m_pos;
        }
        flushBytes();
        closeRun();
        // Paragraph breaks are emitted as "</p><p>", so the whole body sits between one outer <p>
        // pair.
        QString html = QStringLiteral("<html><body style=\"font-family:'Liberation Sans'\"><p>") + m_html
            + QStringLiteral("</p></body></html>");
        return html;
    }

private:
    GroupState &st() { return m_stack.last(); }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        if (!st().skip)
            emitText(fromWindows1250(m_bytes));
        m_bytes.clear();
    }

    void emitText(const QString &text)
    {
        if (st().skip || text.isEmpty())
            return;
        const GroupState &s = st();
        // Example: "{\b A}B" emits A in a bold span; at '}' closeRun ends it, and B gets a new
        // span with normal weight.
        if (!m_runOpen || s.bold != m_run.bold || s.italic != m_run.italic || s.underline != m_run.underline
            || s.halfPoints != m_run.halfPoints) {
            closeRun();
            m_run = s;
            m_runOpen = true;
            // halfPoints 21 gives "font-size:10.5pt;".
            QString style = QStringLiteral("font-size:%1pt;").arg(s.halfPoints / 2.0);
            if (s.bold)
                style += QStringLiteral("font-weight:bold;");
            if (s.italic)
                style += QStringLiteral("font-style:italic;");
            if (s.underline)
                style += QStringLiteral("text-decoration:underline;");
            m_html += QStringLiteral("<span style=\"") + style + QStringLiteral("\">");
        }
        m_html += text.toHtmlEscaped();
    }

    // Flushes pending bytes before closing the span, so that text keeps the format it was read
    // under.
    void closeRun()
    {
        flushBytesNoClose();
        if (m_runOpen) {
            m_html += QStringLiteral("</span>");
            m_runOpen = false;
        }
    }

    // Called before every state change so bytes read so far are decoded under the old format. The
    // buffer is cleared first, so no byte is emitted twice.
    void flushBytesNoClose()
    {
        if (m_bytes.isEmpty())
            return;
        const QByteArray b = m_bytes;
        m_bytes.clear();
        if (!st().skip)
            emitText(fromWindows1250(b));
    }

    // Markup is added after pending text, so text before a \par stays in the paragraph it belongs
    // to.
    void raw(const QString &html)
    {
        if (st().skip)
            return;
        flushBytesNoClose();
        m_html += html;
    }

    void controlWord()
    {
        ++m_pos; // backslash
        if (m_pos >= m_in.size())
            return;
        const char c = m_in.at(m_pos);
        // A backslash followed by a non-letter is a one-character control symbol; any symbol not
        // handled below is dropped.
        if (!isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            switch (c) {
            case '\'': {
                // \'hh adds one byte to the same buffer as plain text, so it is decoded as
                // Windows-1250. Two characters are always consumed, even when they are not hex, in
                // which case no byte is added.
                const QByteArray hex = m_in.mid(m_pos, 2);
                m_pos += 2;
                bool ok = false;
                const int v = hex.toInt(&ok, 16);
                if (ok)
                    m_bytes.append(char(v));
                break;
            }
            case '\\': case '{': case '}':
                m_bytes.append(c);
                break;
            case '~':
                flushBytesNoClose();
                emitText(QString(QChar(0xA0)));
                break;
            case '*':
                // An ignorable destination: skipped when the reader does not know it.
                st().skip = true;
                break;
            case '\n': case '\r':
                raw(QStringLiteral("<br>"));
                break;
            default:
                break;
            }
            return;
        }
        // A control word is a run of letters, an optional signed number, and one space that
        // belongs to the word. For "\fs28 Hi" this gives the word fs and parameter 28, and the
        // text "Hi".
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && isalpha(static_cast<unsigned char>(m_in.at(m_pos))))
            ++m_pos;
        const QByteArray word = m_in.mid(start, m_pos - start);
        bool hasParam = false;
        int param = 0;
        const qsizetype pstart = m_pos;
        if (m_pos < m_in.size() && (m_in.at(m_pos) == '-' || isdigit(static_cast<unsigned char>(m_in.at(m_pos))))) {
            ++m_pos;
            while (m_pos < m_in.size() && isdigit(static_cast<unsigned char>(m_in.at(m_pos))))
                ++m_pos;
            param = m_in.mid(pstart, m_pos - pstart).toInt();
            hasParam = true;
        }
        // Only one space is eaten; a second one is text.
        if (m_pos < m_in.size() && m_in.at(m_pos) == ' ')
            ++m_pos;
        apply(word, hasParam, param);
    }

    void apply(const QByteArray &w, bool hasParam, int param)
    {
        if (skippedDestinations().contains(w)) {
            st().skip = true;
            return;
        }
        if (w == "par" || w == "sect") {
            raw(QStringLiteral("</p><p>"));
        } else if (w == "line") {
            raw(QStringLiteral("<br>"));
        } else if (w == "tab") {
            flushBytesNoClose();
            emitText(QStringLiteral("\t"));
        } else if (w == "b") {
            flushBytesNoClose();
            st().bold = !hasParam || param != 0;
        } else if (w == "i") {
            flushBytesNoClose();
            st().italic = !hasParam || param != 0;
        } else if (w == "ul") {
            flushBytesNoClose();
            st().underline = !hasParam || param != 0;
        } else if (w == "ulnone") {
            flushBytesNoClose();
            st().underline = false;
        } else if (w == "fs" && hasParam && param > 0) {
            flushBytesNoClose();
            st().halfPoints = param;
        } else if (w == "plain") {
            flushBytesNoClose();
            // \plain resets only the character format: a skipped group must stay skipped, and the
            // fallback count is kept as well.
            const bool skip = st().skip;
            const int uc = st().uc;
            st() = GroupState();
            st().skip = skip;
            st().uc = uc;
        } else if (w == "uc" && hasParam) {
            st().uc = param;
        } else if (w == "u" && hasParam) {
            flushBytesNoClose();
            const int code = param < 0 ? param + 65536 : param;
            emitText(QString(QChar(char16_t(code))));
            skipFallback(st().uc);
        } else if (w == "emdash") {
            flushBytesNoClose();
            emitText(QString(QChar(0x2014)));
        } else if (w == "endash") {
            flushBytesNoClose();
            emitText(QString(QChar(0x2013)));
        } else if (w == "bullet") {
            flushBytesNoClose();
            emitText(QString(QChar(0x2022)));
        }
    }

    // After \uN the reader skips the N fallback characters the writer added for old readers.
    void skipFallback(int count)
    {
        // Each plain byte counts as one fallback character, and so does a \'hh escape, which spans
        // four bytes. A brace or any other control word ends the skipping early, so no formatting
        // is lost.
        while (count > 0 && m_pos < m_in.size()) {
            const char c = m_in.at(m_pos);
            if (c == '{' || c == '}')
                break;
            if (c == '\\') {
                if (m_pos + 1 < m_in.size() && m_in.at(m_pos + 1) == '\'')
                    m_pos += 4;
                else
                    break;
            } else {
                ++m_pos;
            }
            --count;
        }
    }

    // Only a reference is held: the input must outlive the reader, as it does in RtfToHtml.
    const QByteArray &m_in;
    qsizetype m_pos = 0;
    QList<GroupState> m_stack;
    QByteArray m_bytes;
    QString m_html;
    // The format of the open span; compared with st() to decide whether a new span is needed.
    GroupState m_run;
    bool m_runOpen = false;
    bool m_groupStart = false;
};

} // namespace

QString RtfToHtml(const QByteArray &rtf)
{
    // Leading whitespace is allowed before "{\rtf". Anything else is decoded as UTF-8, escaped and
    // shown as-is in a <pre> block.
    if (!rtf.trimmed().startsWith("{\\rtf")) {
        return QStringLiteral("<html><body><pre>") + QString::fromUtf8(rtf).toHtmlEscaped() + QStringLiteral("</pre></body></html>");
    }
    Reader r(rtf);
    return r.run();
}

} // namespace tovrin
