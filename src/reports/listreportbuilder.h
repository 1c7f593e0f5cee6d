#pragma once
// The common shape of the program's lists as one call: a title band (title, subtitle, filter
// caption), a column header of bold labels, a detail band of fields, totals in the summary
// band, optional groups with subtotals, and a foot with a company line, "Rendszer idő:" and
// "Lap:". Column i carries tag i + 1 in every band.
//
//   ListReportBuilder b(QStringLiteral("Számlák listája"));
//   b.column({QStringLiteral("Név"), QStringLiteral("szamla_partnernev")});
//   b.column({QStringLiteral("Nettó"), QStringLiteral("szamla_osszeg"), kAmountFormat, true});
//   ReportDefinition report = b.build();
#include "reports/reportdefinition.h"

namespace tovrin {

inline const QString kAmountFormat = QStringLiteral("# ##0");
inline const QString kAmount2Format = QStringLiteral("# ##0.00");

// Names of the builder's elements, for the calling window.
inline const QString kTitleElement = QStringLiteral("title");
inline const QString kSubtitleElement = QStringLiteral("subtitle");
inline const QString kFilterElement = QStringLiteral("filter");
inline const QString kCompanyElement = QStringLiteral("company");

struct ListColumn {
    ListColumn(QString caption_, QString field_, QString displayFormat_ = {}, bool total_ = false)
        : caption(std::move(caption_)), field(std::move(field_)), displayFormat(std::move(displayFormat_)), total(total_)
    {
    }
    ListColumn &withWidth(double w) { width = w; return *this; }
    ListColumn &rightAligned() { alignRight = true; return *this; }
    ListColumn &notOffered() { offered = false; return *this; }
    ListColumn &alwaysPrinted() { alwaysChecked = true; return *this; }

    QString caption;
    QString field;
    QString displayFormat;        // numbers and dates; empty = plain
    bool total = false;           // a sum in the summary band (and in group footers)
    bool alignRight = false;      // totals are right-aligned anyway
    double width = 0;             // design width in layout units; 0 = the caption's width
    bool offered = true;          // false: never offered in the column list
    bool alwaysChecked = false;
};

struct ListGroup {
    ListGroup(QStringList keyFields_, QString captionField_ = {}, bool newPage_ = false)
        : keyFields(std::move(keyFields_)), captionField(std::move(captionField_)), newPage(newPage_)
    {
    }

    QStringList keyFields;
    QString captionField;         // shown at the head of the group (empty: no group header)
    QString footerCaption;        // label in front of the subtotals (empty: the caption field)
    bool newPage = false;
    bool subtotals = true;
};

class ListReportBuilder {
public:
    explicit ListReportBuilder(QString title) : m_title(std::move(title)) {}

    ListReportBuilder &subtitle(const QString &text) { m_subtitle = text; return *this; }
    ListReportBuilder &filter(const QString &text) { m_filter = text; return *this; }
    ListReportBuilder &company(const QString &text) { m_company = text; return *this; }
    ListReportBuilder &shading(const QColor &colour) { m_shade = colour; return *this; }
    ListReportBuilder &summaryCaption(const QString &text) { m_summaryCaption = text; return *this; }
    ListReportBuilder &page(const ReportPageSetup &setup) { m_page = setup; return *this; }
    ListReportBuilder &column(const ListColumn &c) { m_columns << c; return *this; }
    ListReportBuilder &group(const ListGroup &g) { m_groups << g; return *this; }

    ReportDefinition build() const;

private:
    QString m_title, m_subtitle, m_filter, m_company;
    QString m_summaryCaption = QStringLiteral("Összesen:");
    QColor m_shade;
    ReportPageSetup m_page;
    QList<ListColumn> m_columns;
    QList<ListGroup> m_groups;
};

} // namespace tovrin
