#pragma once
// An XML file checked the way the tax authority checks it: against its published schema,
// and read back through XPath (prefix "n" is the invoice namespace).
#include <QByteArray>
#include <QString>

namespace tovrin::test {

// The schema's complaints, one per line; empty when the document is valid.
QString SchemaErrors(const QByteArray &xml);

class XPathDoc {
public:
    explicit XPathDoc(const QByteArray &xml);
    ~XPathDoc();
    XPathDoc(const XPathDoc &) = delete;
    XPathDoc &operator=(const XPathDoc &) = delete;
    bool ok() const { return m_doc != nullptr; }
    // The XPath expression's value as a string ("count(...)" gives the number).
    QString eval(const QString &expression) const;

private:
    void *m_doc = nullptr;
};

} // namespace tovrin::test
