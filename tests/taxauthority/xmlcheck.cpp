/*
 * libxml2 helpers for tests. SchemaErrors validates an XML buffer against the schema file in the
 * reference directory and returns each error as "line N: message" on its own line, or an empty
 * string when the buffer is valid. XPathDoc parses a buffer once, then evaluates XPath expressions
 * on it with prefix n bound to the invoice namespace, and returns each result as a string.
 */
#include "xmlcheck.h"
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace tovrin::test {

namespace {

// The path is fixed at compile time from TOVRIN_REFERENCE_DIR.
const char *kSchema = TOVRIN_REFERENCE_DIR "/nav2013/23_2014_szamlasema.xsd";

// libxml2 calls this once per validation error; sink is the QString handed over at registration.
void collect(void *sink, const xmlError *error)
{
    auto *out = static_cast<QString *>(sink);
    *out += QStringLiteral("line %1: %2").arg(error->line).arg(QString::fromUtf8(error->message).trimmed()) + QLatin1Char('\n');
}

} // namespace

QString SchemaErrors(const QByteArray &xml)
{
    QString errors;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(kSchema);
    xmlSchemaPtr schema = parser ? xmlSchemaParse(parser) : nullptr;
    // An unreadable schema comes back as a message, so a caller expecting an empty string sees a
    // failure.
    if (!schema) {
        if (parser)
            xmlSchemaFreeParserCtxt(parser);
        return QStringLiteral("schema not readable: ") + QString::fromUtf8(kSchema);
    }
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "export.xml", nullptr, XML_PARSE_NONET);
    if (!doc) {
        errors = QStringLiteral("not well-formed XML");
    } else {
        xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(valid, reinterpret_cast<xmlStructuredErrorFunc>(&collect), &errors);
        const int rc = xmlSchemaValidateDoc(valid, doc);
        // A failed validation that produced no messages still returns non-empty text carrying the
        // return code.
        if (rc != 0 && errors.isEmpty())
            errors = QStringLiteral("invalid (code %1)").arg(rc);
        xmlSchemaFreeValidCtxt(valid);
        xmlFreeDoc(doc);
    }
    xmlSchemaFree(schema);
    xmlSchemaFreeParserCtxt(parser);
    return errors;
}

XPathDoc::XPathDoc(const QByteArray &xml)
{
    m_doc = xmlReadMemory(xml.constData(), int(xml.size()), "export.xml", nullptr, XML_PARSE_NONET);
}

XPathDoc::~XPathDoc()
{
    if (m_doc)
        xmlFreeDoc(static_cast<xmlDocPtr>(m_doc));
}

QString XPathDoc::eval(const QString &expression) const
{
    // m_doc is null when the constructor's parse failed.
    if (!m_doc)
        return QStringLiteral("<no document>");
    xmlXPathContextPtr ctx = xmlXPathNewContext(static_cast<xmlDocPtr>(m_doc));
    xmlXPathRegisterNs(ctx, BAD_CAST "n", BAD_CAST "http://schemas.nav.gov.hu/2013/szamla");
    const QByteArray expr = expression.toUtf8();
    xmlXPathObjectPtr obj = xmlXPathEvalExpression(BAD_CAST expr.constData(), ctx);
    // Kept when evaluation fails and returns no object.
    QString out = QStringLiteral("<bad expression>");
    if (obj) {
        // Casting turns a node-set into the string value of its first node and a number into its
        // text, so count(...) of one node gives "1".
        xmlChar *s = xmlXPathCastToString(obj);
        out = QString::fromUtf8(reinterpret_cast<const char *>(s));
        xmlFree(s);
        xmlXPathFreeObject(obj);
    }
    xmlXPathFreeContext(ctx);
    return out;
}

} // namespace tovrin::test
