/*
 * Fills an empty database with a demo data set whose contents are decided entirely by a seeded
 * random source. It first checks that the database holds no partners and has the fixed rows it
 * needs. Next it plans properties, contracts and partners in memory, in that order, because each
 * plan reads the one before it. Then, inside one transaction, it writes the reference tables,
 * properties, partners, contracts and contract items through DemoBatch, collecting each table's
 * keys for the rows that refer to it. Finally it names the company row, and it rolls everything
 * back on the first failure. Since every value comes from a draw, changing the number or order of
 * draws changes the whole data set.
 */
#include "db/demo/demodata.h"
#include "db/demo/demobatch.h"
#include "db/demo/demoidentifiers.h"
#include "db/demo/demonames.h"
#include "db/demo/demoplaces.h"
#include "db/demo/demorandom.h"
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <iterator>
#include <vector>

namespace tovrin {

using namespace demo;

namespace {

// Every inserted row is stamped with this user and time; its date stamp is m_opt.today.
const QString kUser = QStringLiteral("demo");
const QString kTime = QStringLiteral("8:00:00");

// Property classes; the class decides size, rooms, the tenant's kind and the items billed.
enum Kind { Lakas, Uzlet, Iroda, Garazs, Raktar, KindCount };
// Indexed by Kind, and written in this order, so classes.keys().at(i) is the key of Kind i.
const char *const kClassNames[KindCount] = {"Lakás", "Üzlethelyiség", "Iroda", "Garázs", "Raktár"};
// Weights out of 100 for the kind of every property after the first KindCount; for example, 70 of
// 100 draws give a flat.
const int kKindWeights[KindCount] = {70, 10, 8, 9, 3};

struct Komfort {
    const char *name;
    // For a flat, monthly rent is m2 times this; for example, 50 m2 at 1350 gives 67,500.
    double rent;   // monthly flat rent, forints per square metre
};
// An index into this table is also an index into m_komfortKeys; shops and offices use index 0,
// while garages and warehouses use index 3.
const Komfort kKomfort[] = {
    {"Összkomfortos", 1350}, {"Komfortos", 1100}, {"Félkomfortos", 750},
    {"Komfort nélküli", 480}, {"Duplakomfortos", 1600}, {"Szükséglakás", 300},
};
// Weights for flats, paired with kKomfort by position.
const int kFlatKomfortWeights[] = {50, 30, 8, 5, 5, 2};

struct Bank {
    const char *name;
    // The giro prefix passed to makeGiroAccount to build an account number at that bank.
    const char *giro;
};
const Bank kBanks[] = {
    {"OTP Bank Nyrt.", "117"}, {"K&H Bank Zrt.", "104"}, {"Erste Bank Hungary Zrt.", "116"},
    {"Raiffeisen Bank Zrt.", "120"}, {"UniCredit Bank Hungary Zrt.", "109"}, {"CIB Bank Zrt.", "107"},
    {"MBH Bank Nyrt.", "103"},
};
// Paired with kBanks by position.
const int kBankWeights[] = {35, 15, 12, 10, 10, 10, 8};
// Written to the bank table right after kBanks, so their keys follow the banks' keys.
const char *const kCollectors[] = {"Pénzbeszedő - Tóth Imre", "Pénzbeszedő - Szép Lajos"};

// The order matches kServices, and entry i gets the ordering values i + 1.
enum Service {
    SLakber, SHelyiseg, SGarazs, SKozos, SFutes, SViz, SSzemet, SLift, STakaritas, SKamat,
    SHuseg, SNyugdijas, SFelar, STamogatas, SFenntartas, SKarterites, SRongalas, ServiceCount
};
struct ServiceDef {
    const char *nev;
    const char *mee;
    const char *navCode;
    // This must be a rate text that exists in afa_kulcs; readFixedRows refuses to go on otherwise.
    const char *afa;        // rate text of afa_kulcs
    const char *besorszam;
    const char *tipus;      // "0" amount, "1" percentage, "2" subsidy, "3" compensation
};
const ServiceDef kServices[ServiceCount] = {
    {"Lakásbérleti díj", "m2", "OWN", "AM", "68.20.11", "0"},
    {"Helyiségbérleti díj", "m2", "OWN", "27", "68.20.12", "0"},
    {"Garázsbérleti díj", "hó", "MONTH", "27", "68.20.12", "0"},
    {"Közös költség", "m2", "OWN", "AM", "68.32.13", "0"},
    {"Fűtési díj (távhő)", "m2", "OWN", "5", "35.30.11", "0"},
    {"Víz- és csatornadíj", "m3", "CUBIC_METER", "27", "36.00.20", "0"},
    {"Szemétszállítási díj", "hó", "MONTH", "27", "38.11.21", "0"},
    {"Lifthasználati díj", "hó", "MONTH", "27", "43.29.11", "0"},
    {"Takarítási díj", "hó", "MONTH", "27", "81.21.10", "0"},
    {"Késedelmi kamat", "db", "PIECE", "0", "", "0"},
    {"Hűségkedvezmény", "%", "OWN", "AM", "", "1"},
    {"Nyugdíjas kedvezmény", "%", "OWN", "AM", "", "1"},
    {"Üzleti felár", "%", "OWN", "27", "", "1"},
    {"Lakbértámogatás", "hó", "MONTH", "AM", "", "2"},
    {"Lakásfenntartási támogatás", "hó", "MONTH", "AM", "", "2"},
    {"Kártérítés", "db", "PIECE", "AM", "", "3"},
    {"Lakásrongálási kártérítés", "db", "PIECE", "AM", "", "3"},
};

// Billing frequencies in the order of the contract window and their shares.
const int kFrequencies[] = {0, 1, 2, 3, 6, 7, 4, 5};
// Paired with kFrequencies by position, so frequency 0 is drawn with weight 45 out of 100.
const int kFrequencyWeights[] = {45, 10, 12, 5, 6, 4, 12, 6};

// The payment methods every database is created with.
enum Method { Cash = 1, Transfer = 2, Cheque = 3, DirectDebit = 4, CollectorCash = 5 };
const int kMethods[] = {Cash, Transfer, Cheque, DirectDebit, CollectorCash};
// Paired with kMethods by position; the first five contracts take the methods in order instead.
const int kMethodWeights[] = {15, 35, 20, 22, 8};

const char *const kInvoiceNotes[] = {
    "Kérjük, átutaláskor a közleményben tüntesse fel a szerződés számát!",
    "A bérleti díj minden hónap 10. napjáig esedékes.",
    "Késedelmes fizetés esetén késedelmi kamatot számítunk fel.",
};
const char *const kInternalNotes[] = {
    "Kulcsátadás megtörtént.", "Felújítás után bérbe adva.", "Bérlő kérésére csekket is küldünk.",
    "Óraállások átadáskor rögzítve.",
};
const char *const kPropertyNotes[] = {
    "Felújítva 2019-ben.", "Gázkonvektoros fűtés.", "Erkélyes, utcai fekvésű.", "Pincerekesz tartozik hozzá.",
};
const char *const kCompanyForms[] = {"Kft.", "Bt.", "Zrt.", "Nonprofit Kft."};
const int kCompanyFormWeights[] = {70, 20, 7, 3};
// Paired with kCompanyForms by index; it becomes the middle part of the company register number.
const char *const kCompanyFormCodes[] = {"09", "06", "10", "09"};

// An empty string or an invalid date becomes a null QVariant, which DemoBatch writes as NULL.
QVariant text(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant date(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }

// Draws uniformly from the list's items, using exactly one draw.
QString word(DemoRandom &rnd, const DemoWords &w) { return QString::fromUtf8(w.items[rnd.range(0, w.count - 1)]); }

// "12." for a numbered house, "12/A" as it is.
QString withPoint(const QString &s)
{
    // For example, "12" becomes "12." and "12/A" is returned unchanged.
    return (!s.isEmpty() && s.back().isDigit()) ? s + QLatin1Char('.') : s;
}

struct Address {
    QString irsz;
    QString telepules;
    QString cim;
    // An index into demoSettlements(); phone and taxCounty choose their formats from it.
    int settlement = 0;
};

struct PropertyPlan {
    // Together with street, this indexes demoSettlements(), its streets and m_streetKeys.
    int settlement = 0;
    int street = 0;
    Kind kind = Lakas;
    QString hazszam, lepcsohaz, emelet, lakas, hrsz;
    double m2 = 0;
    int szoba = 0;
    int felszoba = 0;
    int komfort = 0;
    // Set by planContracts: the start of the earliest contract planned for the property.
    QDate firstStart;
    QDate lastEnd;      // end of the latest contract when no contract runs any more
    QDate sold;
    bool running = false;
};

// nev is filled only by insertPartners, and insertContracts copies it, so that order of calls is
// required.
struct PartnerPlan {
    bool company = false;
    QString nev;
    Address address;
    int bank = -1;       // index into kBanks, -1 = none
    QString account;
};

struct ContractPlan {
    int property = 0;
    int partner = 0;
    QDate start;
    QDate end;
    int frequency = 0;
    int method = Cash;
    bool history = false;   // an earlier, ended tenancy of the property
};

struct Person {
    QString name;
    QString birthName;
    QString mother;
    bool female = false;
};

// Keeps the plans and, for each table written, the keys in the same order: m_propertyKeys[i] is
// the key of m_properties[i], and likewise for contracts and partners.
class Generator {
public:
    // Seeding with opt.seed makes the same options produce the same data.
    Generator(QSqlDatabase db, const DemoOptions &opt) : m_db(std::move(db)), m_opt(opt), m_rnd(opt.seed) {}

    Result<DemoCounts> run();
    Status nameCompany();

private:
    Status readFixedRows();
    Status insertReferenceData();
    void planProperties(int count);
    void planContracts(int total, int properties, int partners);
    void planPartners(int count);
    Status insertProperties();
    Status insertPartners();
    Status insertContracts();
    Status insertItems();

    Result<QVariant> one(const QString &sql);
    Address randomAddress();
    Address propertyAddress(const PropertyPlan &p) const;
    Person randomPerson();
    QString phone(int settlement);
    int taxCounty(int settlement);
    int randomSettlement();

    QSqlDatabase m_db;
    DemoOptions m_opt;
    DemoRandom m_rnd;
    DemoCounts m_counts;

    // m_company is the first vallalat row, the owner of every partner; m_noBank is the "-" bank,
    // which contracts without a bank point to.
    int m_company = 0;
    int m_noBank = 0;
    QHash<QString, int> m_vat;            // rate text -> afa_kulcs.kod
    // Street keys per settlement and per street, in the order the streets were written.
    std::vector<std::vector<int>> m_streetKeys;   // per settlement, per street
    int m_komfortKeys[std::size(kKomfort)] = {};
    int m_classKeys[KindCount] = {};
    int m_bankKeys[std::size(kBanks)] = {};
    int m_collectorKeys[std::size(kCollectors)] = {};
    int m_serviceKeys[ServiceCount] = {};

    std::vector<PropertyPlan> m_properties;
    std::vector<int> m_propertyKeys;
    std::vector<ContractPlan> m_contracts;
    std::vector<int> m_contractKeys;
    std::vector<PartnerPlan> m_partners;
    std::vector<int> m_partnerKeys;
};

// Runs the statement unprepared and returns the first column of its first row; it returns a null
// QVariant when there is no row and a failure when the statement fails.
Result<QVariant> Generator::one(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        return Result<QVariant>::failure(q.lastError().text());
    return q.next() ? q.value(0) : QVariant();
}

Status Generator::readFixedRows()
{
    // Loading is refused when any partner exists, so the data never mixes with real rows.
    auto partners = one(QStringLiteral("SELECT count(*) FROM partner"));
    if (!partners)
        return partners.status();
    if (partners.value().toInt() > 0)
        return Status::failure(QStringLiteral(
            "Az adatbázisban már vannak partnerek: a demó adatok csak üres törzsadatok mellé tölthetők."));
    auto company = one(QStringLiteral("SELECT kod FROM vallalat ORDER BY kod LIMIT 1"));
    auto noBank = one(QStringLiteral("SELECT kod FROM penzintezet WHERE penzintezet = '-' ORDER BY kod LIMIT 1"));
    auto methods = one(QStringLiteral("SELECT count(*) FROM fizetesmodtorzs WHERE kod IN (1, 2, 3, 4, 5)"));
    // Each query result is checked before any value is read.
    for (const auto *r : {&company, &noBank, &methods})
        if (!r->ok())
            return r->status();
    // All five base payment methods must be present, because contracts refer to them by number.
    if (company.value().isNull() || noBank.value().isNull() || methods.value().toInt() != 5)
        return Status::failure(QStringLiteral(
            "Hiányzik a vállalat, a \"-\" pénzintézet vagy valamelyik alap fizetésmód: "
            "a demó adatokhoz frissen létrehozott adatbázis kell."));
    m_company = company.value().toInt();
    m_noBank = noBank.value().toInt();
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT afa_kulcs, kod FROM afa_kulcs ORDER BY kod")))
        return Status::failure(q.lastError().text());
    // Rows come ordered by kod, so for a duplicated rate text the lowest kod is kept.
    while (q.next())
        if (!m_vat.contains(q.value(0).toString()))
            m_vat.insert(q.value(0).toString(), q.value(1).toInt());
    // Without this check, m_vat.value would give 0 as the rate key of the service.
    for (const ServiceDef &s : kServices)
        if (!m_vat.contains(QString::fromUtf8(s.afa)))
            return Status::failure(QStringLiteral("Hiányzik a(z) %1 ÁFA kulcs.").arg(QString::fromUtf8(s.afa)));
    return Status::success();
}

// Postal codes can repeat across streets and settlements. hely gets one row per distinct code,
// named after the first settlement that has it, while utcakod gets one row per street.
Status Generator::insertReferenceData()
{
    const DemoSettlement *settlements = demoSettlements();
    DemoBatch hely(m_db, QStringLiteral("hely"),
                   {"hely_iszam text", "hely_nev text", "c_userid text", "c_date date", "c_time text"});
    DemoBatch utca(m_db, QStringLiteral("utcakod"),
                   {"t_nev text", "t_iszam text", "telepules text", "t_kod text", "c_userid text",
                    "c_date date", "c_time text"});
    QSet<QString> postalCodes;
    for (int s = 0; s < demoSettlementCount(); ++s) {
        const DemoSettlement &st = settlements[s];
        for (int i = 0; i < st.streetCount; ++i) {
            const QString code = QString::fromLatin1(st.streets[i].postalCode);
            const QString name = QString::fromUtf8(st.name);
            if (!postalCodes.contains(code)) {
                postalCodes.insert(code);
                if (auto r = hely.add({code, name, kUser, m_opt.today, kTime}); !r)
                    return r;
            }
            if (auto r = utca.add({QString::fromUtf8(st.streets[i].name), code, name, QVariant(), kUser,
                                   m_opt.today, kTime}); !r)
                return r;
        }
    }
    if (auto r = hely.flush(); !r)
        return r;
    if (auto r = utca.flush(); !r)
        return r;
    // Keys come back in add order, so walking settlements and streets in the same nested order
    // pairs key k with street (s, i).
    int k = 0;
    m_streetKeys.resize(demoSettlementCount());
    for (int s = 0; s < demoSettlementCount(); ++s)
        for (int i = 0; i < settlements[s].streetCount; ++i)
            m_streetKeys[s].push_back(utca.keys().at(k++));
    m_counts.hely = hely.written();
    m_counts.utcakod = utca.written();

    // These tables are small, so each is written by the single flush further down.
    DemoBatch komfort(m_db, QStringLiteral("komforttorzs"), {"komfort text", "egysegar double precision",
                                                         "c_userid text", "c_date date", "c_time text"});
    for (const Komfort &c : kKomfort)
        if (auto r = komfort.add({QString::fromUtf8(c.name), c.rent, kUser, m_opt.today, kTime}); !r)
            return r;
    DemoBatch classes(m_db, QStringLiteral("ingatlanbesorolastorzs"), {"besorolasmod text", "c_userid text",
                                                                   "c_date date", "c_time text"});
    for (const char *c : kClassNames)
        if (auto r = classes.add({QString::fromUtf8(c), kUser, m_opt.today, kTime}); !r)
            return r;
    DemoBatch banks(m_db, QStringLiteral("penzintezet"), {"penzintezet text", "c_userid text", "c_date date",
                                                      "c_time text"});
    for (const Bank &b : kBanks)
        if (auto r = banks.add({QString::fromUtf8(b.name), kUser, m_opt.today, kTime}); !r)
            return r;
    // The collectors share the banks' batch, so their keys sit at offset std::size(kBanks) in its
    // key list.
    for (const char *c : kCollectors)
        if (auto r = banks.add({QString::fromUtf8(c), kUser, m_opt.today, kTime}); !r)
            return r;
    DemoBatch services(m_db, QStringLiteral("szolgtetel"),
                       {"nev text", "mee text", "nav_code text", "afakulcs integer", "besorszam text",
                        "tipus text", "szamla_sorrend integer", "tablazat_sorrend integer", "c_userid text",
                        "c_date date", "c_time text"});
    for (int i = 0; i < ServiceCount; ++i) {
        const ServiceDef &s = kServices[i];
        // An empty besorszam goes through text() and becomes NULL.
        if (auto r = services.add({QString::fromUtf8(s.nev), QString::fromUtf8(s.mee), QString::fromLatin1(s.navCode),
                                   m_vat.value(QString::fromUtf8(s.afa)), text(QString::fromLatin1(s.besorszam)),
                                   QString::fromLatin1(s.tipus), i + 1, i + 1, kUser, m_opt.today, kTime}); !r)
            return r;
    }
    for (DemoBatch *b : {&komfort, &classes, &banks, &services})
        if (auto r = b->flush(); !r)
            return r;
    for (int i = 0; i < int(std::size(kKomfort)); ++i)
        m_komfortKeys[i] = komfort.keys().at(i);
    for (int i = 0; i < KindCount; ++i)
        m_classKeys[i] = classes.keys().at(i);
    for (int i = 0; i < int(std::size(kBanks)); ++i)
        m_bankKeys[i] = banks.keys().at(i);
    for (int i = 0; i < int(std::size(kCollectors)); ++i)
        m_collectorKeys[i] = banks.keys().at(int(std::size(kBanks)) + i);
    for (int i = 0; i < ServiceCount; ++i)
        m_serviceKeys[i] = services.keys().at(i);
    m_counts.komforttorzs = komfort.written();
    m_counts.ingatlanbesorolastorzs = classes.written();
    m_counts.penzintezet = banks.written();
    m_counts.szolgtetel = services.written();
    return Status::success();
}

int Generator::taxCounty(int settlement)
{
    const int c = demoSettlements()[settlement].taxCounty;
    // When a settlement has no tax county, one of 41 to 44 is drawn, and only then is a draw used.
    return c ? c : m_rnd.range(41, 44);
}

// A weighted draw. For example, with weights 3 and 1 the total is 4 and r is 0 to 3: r = 0, 1 or 2
// leaves settlement 0, and r = 3 gives settlement 1.
int Generator::randomSettlement()
{
    int total = 0;
    for (int s = 0; s < demoSettlementCount(); ++s)
        total += demoSettlements()[s].weight;
    int r = m_rnd.range(0, total - 1);
    for (int s = 0; s < demoSettlementCount(); ++s) {
        r -= demoSettlements()[s].weight;
        if (r < 0)
            return s;
    }
    return 0;
}

Address Generator::randomAddress()
{
    const int s = randomSettlement();
    const DemoSettlement &st = demoSettlements()[s];
    const DemoStreet &street = st.streets[m_rnd.range(0, st.streetCount - 1)];
    Address a;
    a.settlement = s;
    a.irsz = QString::fromLatin1(street.postalCode);
    a.telepules = QString::fromUtf8(st.name);
    // For example "<street> 17.", and in 60% of cases followed by a floor and door such as "
    // 3/12.".
    a.cim = QString::fromUtf8(street.name) + QLatin1Char(' ') + QString::number(m_rnd.range(1, 140)) + QLatin1Char('.');
    if (m_rnd.percent(60))
        a.cim += QStringLiteral(" %1/%2.").arg(m_rnd.range(1, 8)).arg(m_rnd.range(1, 30));
    return a;
}

// Uses no draws, so calling it does not shift the data that comes after. For example, floor "3"
// and door "5" give "<street> 12. B lph. 3/5.", while a garage with no floor and door "G7" gives
// "<street> 12. G7.".
Address Generator::propertyAddress(const PropertyPlan &p) const
{
    const DemoSettlement &st = demoSettlements()[p.settlement];
    const DemoStreet &street = st.streets[p.street];
    Address a;
    a.settlement = p.settlement;
    a.irsz = QString::fromLatin1(street.postalCode);
    a.telepules = QString::fromUtf8(st.name);
    a.cim = QString::fromUtf8(street.name) + QLatin1Char(' ') + withPoint(p.hazszam);
    if (!p.lepcsohaz.isEmpty())
        a.cim += QLatin1Char(' ') + withPoint(p.lepcsohaz) + QStringLiteral(" lph.");
    bool numbered = false;
    // Only a floor that parses as a number counts; "fszt." and "mfsz." do not, so they are written
    // before the door with a space.
    p.emelet.toInt(&numbered);
    if (numbered && !p.lakas.isEmpty())   // "3/5." is floor 3, door 5
        a.cim += QLatin1Char(' ') + p.emelet + QLatin1Char('/') + withPoint(p.lakas);
    else if (!p.emelet.isEmpty() || !p.lakas.isEmpty())
        a.cim += QLatin1Char(' ') + QStringList{p.emelet, withPoint(p.lakas)}.join(QLatin1Char(' ')).trimmed();
    return a;
}

// The husband's family name is drawn for every woman, used or not. Of 100 draws of form, 0 to 14
// give the husband's name with "né" before the birth name, 15 to 29 give his family name with a
// drawn male given name plus "né", and the rest keep the birth name.
Person Generator::randomPerson()
{
    Person p;
    p.female = m_rnd.percent(50);
    // One draw per statement: the order of the draws decides the data.
    const QString family = word(m_rnd, familyNames());
    const QString given = word(m_rnd, p.female ? femaleGivenNames() : maleGivenNames());
    p.name = family + QLatin1Char(' ') + given;
    p.birthName = p.name;
    if (p.female) {
        const int form = m_rnd.range(0, 99);
        const QString husband = word(m_rnd, familyNames());
        if (form < 15)          // Kovácsné Nagy Mária
            p.name = husband + QStringLiteral("né ") + p.birthName;
        else if (form < 30)     // Kovács Jánosné
            p.name = husband + QLatin1Char(' ') + word(m_rnd, maleGivenNames()) + QStringLiteral("né");
    }
    const QString motherFamily = word(m_rnd, familyNames());
    p.mother = motherFamily + QLatin1Char(' ') + word(m_rnd, femaleGivenNames());
    return p;
}

QString Generator::phone(int settlement)
{
    // The first settlement gets a landline number in 40% of cases.
    if (settlement == 0 && m_rnd.percent(40)) {
        // Drawn in its own statement because the evaluation order of function arguments is
        // unspecified, and the draws must keep a fixed order.
        const QString first = m_rnd.digits(3);
        return QStringLiteral("+36 1 %1 %2").arg(first, m_rnd.digits(4));
    }
    static constexpr int kMobile[] = {20, 30, 70};
    const int network = m_rnd.pick(kMobile);
    const QString first = m_rnd.digits(3);
    return QStringLiteral("+36 %1 %2 %3").arg(network).arg(first, m_rnd.digits(4));
}

void Generator::planProperties(int count)
{
    // Properties are planned before contracts, which record their start, end and sale dates on
    // them.
    m_properties.resize(count);
    for (int i = 0; i < count; ++i) {
        PropertyPlan &p = m_properties[i];
        p.settlement = randomSettlement();
        p.street = m_rnd.range(0, demoSettlements()[p.settlement].streetCount - 1);
        // The first few properties cover every class whatever the size of the data set.
        p.kind = i < KindCount ? Kind(i) : Kind(m_rnd.weighted(kKindWeights));
        p.hazszam = QString::number(m_rnd.range(1, 140));
        if (m_rnd.percent(8))
            p.hazszam += m_rnd.percent(50) ? QStringLiteral("/A") : QStringLiteral("/B");
        switch (p.kind) {
        case Lakas: {
            static const char *const kStairs[] = {"A", "B", "C", "I", "II"};
            if (m_rnd.percent(25))
                p.lepcsohaz = QString::fromLatin1(m_rnd.pick(kStairs));
            // A draw of -2 or -1 gives "fszt." and 0 gives "mfsz.", so ground floors take 2 of the
            // 11 values.
            const int floor = m_rnd.range(-2, 8);
            p.emelet = floor < 0    ? QStringLiteral("fszt.")
                       : floor == 0 ? QStringLiteral("mfsz.")
                                    : QString::number(floor);
            p.lakas = QString::number(m_rnd.range(1, 40));
            p.m2 = m_rnd.real(28, 110, 1);
            // For example, 28 m2 gives 1 room, 75 m2 gives 1 + 2 = 3, and 110 m2 gives 1 + 3 = 4.
            p.szoba = std::clamp(1 + int(p.m2 / 30), 1, 4);
            p.felszoba = m_rnd.percent(30) ? 1 : 0;
            p.komfort = m_rnd.weighted(kFlatKomfortWeights);
            break;
        }
        case Uzlet:
            p.emelet = QStringLiteral("fszt.");
            p.lakas = m_rnd.percent(50) ? QString::number(m_rnd.range(1, 6)) : QString();
            p.m2 = m_rnd.real(25, 180, 1);
            p.komfort = 0;
            break;
        case Iroda:
            p.emelet = QString::number(m_rnd.range(1, 6));
            p.lakas = QString::number(m_rnd.range(1, 20));
            p.m2 = m_rnd.real(20, 160, 1);
            p.komfort = 0;
            break;
        case Garazs:
            p.lakas = QStringLiteral("G%1").arg(m_rnd.range(1, 60));
            p.m2 = m_rnd.real(12, 24, 1);
            p.komfort = 3;
            break;
        case Raktar:
            p.m2 = m_rnd.real(40, 400, 0);
            p.komfort = 3;
            break;
        case KindCount:
            break;
        }
        // Non-warehouse properties in the first settlement get the longer "NNNNN/0/A/NN" form, and
        // the others "NNNN/NN".
        if (p.settlement == 0 && p.kind != Raktar)
            p.hrsz = QStringLiteral("%1/0/A/%2").arg(m_rnd.range(10000, 39999)).arg(m_rnd.range(1, 99));
        else
            p.hrsz = QStringLiteral("%1/%2").arg(m_rnd.range(100, 9999)).arg(m_rnd.range(1, 30));
    }
}

// Contract c < properties lets property c; the rest are earlier, ended tenancies of the
// first properties. Contract c < partners belongs to partner c, the others to a partner
// who already has one.
void Generator::planContracts(int total, int properties, int partners)
{
    const QDate today = m_opt.today;
    const QDate firstOfMonth(today.year(), today.month(), 1);
    m_contracts.resize(total);
    for (int c = 0; c < total; ++c) {
        ContractPlan &k = m_contracts[c];
        // There are n / 12 history contracts, never more than properties, so c - properties is a
        // valid property. For example, with n = 120 the properties number 110, and contracts 110
        // to 119 are earlier tenancies of properties 0 to 9.
        k.history = c >= properties;
        k.property = k.history ? c - properties : c;
        // The random draw is made only for contracts beyond the partner count, and it always picks
        // a partner that already has its own first contract.
        k.partner = c < partners ? c : m_rnd.range(0, partners - 1);
        // The first contracts cover every frequency and payment method.
        k.frequency = c < int(std::size(kFrequencies)) ? kFrequencies[c]
                                                       : kFrequencies[m_rnd.weighted(kFrequencyWeights)];
        k.method = c < int(std::size(kMethods)) ? kMethods[c] : kMethods[m_rnd.weighted(kMethodWeights)];
        PropertyPlan &p = m_properties[k.property];
        if (!k.history) {
            // Contract 6, and about 3% of those after 8, start on the first of next month or the
            // month after.
            if (c == 6 || (c > 8 && m_rnd.percent(3))) {   // starts next month or the one after
                k.start = firstOfMonth.addMonths(m_rnd.range(1, 2));
            } else {
                // Contract 5 is old enough to have items that all ended.
                k.start = today.addDays(-m_rnd.range(c == 5 ? 400 : 30, 12 * 365));
                if (m_rnd.percent(80))
                    k.start = QDate(k.start.year(), k.start.month(), 1);
            }
            const int fate = m_rnd.range(0, 99);
            // This applies only to contracts after 8. fate 0 to 7 ends the contract if it started
            // more than 31 days ago; otherwise it falls to the next case, as does fate 8 to 11,
            // which ends within a year.
            if (c > 8 && fate < 8 && k.start < today.addDays(-31))          // ended
                k.end = m_rnd.date(k.start.addDays(30), today.addDays(-1));
            else if (c > 8 && fate < 12)                                  // ends within a year
                k.end = today.addDays(m_rnd.range(1, 365));
            p.firstStart = k.start;
            // A property counts as running when its current contract has no end or ends today or
            // later.
            p.running = !k.end.isValid() || k.end >= today;
            if (!p.running)
                p.lastEnd = k.end;
        } else {
            // The current contract of the same property has a lower index and is already planned.
            // The earlier tenancy ends the day before it starts, begins 1 to 6 years earlier on
            // the first of a month, and becomes the property's first start.
            const ContractPlan &later = m_contracts[k.property];
            k.end = later.start.addDays(-1);
            QDate s = later.start.addDays(-m_rnd.range(365, 6 * 365));
            k.start = QDate(s.year(), s.month(), 1);
            p.firstStart = k.start;
        }
    }
    // A few properties whose tenancy is over have been sold since.
    for (PropertyPlan &p : m_properties)
        if (!p.running && p.lastEnd.isValid() && m_rnd.percent(30)) {
            // 30% of properties with an ended tenancy get a sale date 1 to 180 days after the end;
            // the date is kept only if it is not after today.
            const QDate sold = p.lastEnd.addDays(m_rnd.range(1, 180));
            if (sold <= today)
                p.sold = sold;
        }
}

void Generator::planPartners(int count)
{
    // Contracts must be planned first, and count never exceeds the number of contracts, so
    // m_contracts[i] exists.
    m_partners.resize(count);
    for (int i = 0; i < count; ++i) {
        PartnerPlan &pp = m_partners[i];
        // Partner i's first contract is contract i; its class decides the kind of tenant.
        const ContractPlan &first = m_contracts[i];
        const PropertyPlan &prop = m_properties[first.property];
        // Out of 100: a tenant of a flat is a company in 5 cases, of a garage in 15, and of any
        // other class in 75.
        const int companyChance = prop.kind == Lakas ? 5 : prop.kind == Garazs ? 15 : 75;
        pp.company = m_rnd.percent(companyChance);
        const bool livesThere = !pp.company && !first.history && prop.kind == Lakas && m_rnd.percent(70);
        pp.address = livesThere ? propertyAddress(prop) : randomAddress();
        // Because of short-circuiting, the 60% draw is made only for transfers; direct debit
        // always needs an account.
        const bool needsAccount = first.method == DirectDebit || (first.method == Transfer && m_rnd.percent(60));
        if (needsAccount || (!pp.company && m_rnd.percent(40)) || (pp.company && m_rnd.percent(90))) {
            pp.bank = m_rnd.weighted(kBankWeights);
            pp.account = makeGiroAccount(m_rnd, QString::fromLatin1(kBanks[pp.bank].giro), m_rnd.percent(25));
        }
    }
}

// Property keys must exist before contracts are written, and contracts reference them by plan
// index.
Status Generator::insertProperties()
{
    DemoBatch b(m_db, QStringLiteral("ingatlan"),
                {"utcakod integer", "hazszam text", "lepcsohaz text", "emelet text", "lakas text",
                 "hrsz text", "negyzetmeter double precision", "szoba integer", "felszoba integer",
                 "komfortkod integer", "uzembehelyezve date", "ertekesitve date", "megjegyzes text",
                 "f_kod text", "c_userid text", "c_date date", "c_time text"});
    const QDate earliest(1990, 1, 1);
    for (const PropertyPlan &p : m_properties) {
        // The property entered service 0 to 3650 days before its first contract, but never before
        // 1990-01-01, which is also used when no start is set.
        QDate inHand = p.firstStart.isValid() ? p.firstStart.addDays(-m_rnd.range(0, 3650)) : earliest;
        if (inHand < earliest)
            inHand = earliest;
        // Only flats get room counts; other classes write NULL.
        const bool rooms = p.kind == Lakas;
        // The elements of a braced list are evaluated left to right, so the draws inside it happen
        // in column order.
        if (auto r = b.add({m_streetKeys[p.settlement][p.street], p.hazszam, p.lepcsohaz, p.emelet, p.lakas, p.hrsz,
                            p.m2, rooms ? QVariant(p.szoba) : QVariant(), rooms ? QVariant(p.felszoba) : QVariant(),
                            m_komfortKeys[p.komfort], inHand, date(p.sold),
                            m_rnd.percent(3) ? QVariant(QString::fromUtf8(m_rnd.pick(kPropertyNotes))) : QVariant(),
                            QString(), kUser, m_opt.today, kTime}); !r)
            return r;
    }
    if (auto r = b.flush(); !r)
        return r;
    m_propertyKeys.assign(b.keys().begin(), b.keys().end());
    m_counts.ingatlan = b.written();
    return Status::success();
}

Status Generator::insertPartners()
{
    DemoBatch b(m_db, QStringLiteral("partner"),
                {"f_nev text", "f_anev text", "f_lnev text", "f_szuldat date", "f_szulh text",
                 "f_azon text", "f_cegjegyzek text", "f_engszam text", "f_orszag text", "f_megye text",
                 "f_irsz text", "f_telepules text", "f_cim text", "f_telefon text", "f_kapcst text",
                 "f_penzint integer", "f_szamlasz text", "f_megjegyzes text", "tulaj_kod integer",
                 "c_userid text", "c_date date", "c_time text"});
    // The loop is not const because it writes each partner's name, which insertContracts reads
    // afterwards.
    for (PartnerPlan &pp : m_partners) {
        const int county = taxCounty(pp.address.settlement);
        const QString megye = QString::fromUtf8(demoSettlements()[pp.address.settlement].county);
        QVariant anev, lnev, szuldat, szulh, azon, cegj, engszam, kapcst, note;
        if (pp.company) {
            const int form = m_rnd.weighted(kCompanyFormWeights);
            const QString stem = word(m_rnd, companyStems());
            pp.nev = stem + QLatin1Char(' ') + word(m_rnd, companyActivities()) + QLatin1Char(' ')
                + QString::fromUtf8(kCompanyForms[form]);
            // Out of 100 draws, 85 give 2; of the rest, 65% give 1 and the others give 4.
            const int vat = m_rnd.range(0, 99) < 85 ? 2 : m_rnd.percent(65) ? 1 : 4;
            const int firstDigit = m_rnd.range(1, 2);
            // Large companies belong to the tax office of major taxpayers (51).
            azon = makeTaxNumber(m_rnd, firstDigit, vat, form == 2 && m_rnd.percent(30) ? 51 : county);
            const int court = demoSettlements()[pp.address.settlement].taxCounty;
            // The two-digit court number is the settlement's tax county, or 1 when it is zero,
            // zero-padded; for example, county 7 gives "07-", then the form's code, then six
            // random digits.
            cegj = QStringLiteral("%1-%2-%3").arg(court ? court : 1, 2, 10, QLatin1Char('0'))
                       .arg(QString::fromLatin1(kCompanyFormCodes[form]), m_rnd.digits(6));
            const Person contact = randomPerson();
            kapcst = contact.name.left(40);
        } else {
            const Person person = randomPerson();
            pp.nev = person.name;
            anev = person.mother;
            lnev = person.birthName;
            // The birth date is 19 to 85 years before today, less 0 to 364 days.
            szuldat = m_opt.today.addYears(-m_rnd.range(19, 85)).addDays(-m_rnd.range(0, 364));
            // randomAddress also uses draws for a street and house number, even though only the
            // settlement is kept.
            szulh = QString::fromUtf8(demoSettlements()[randomAddress().settlement].name);
            if (m_rnd.percent(8)) {   // sole trader
                const int firstDigit = m_rnd.range(6, 8);
                azon = makeTaxNumber(m_rnd, firstDigit, m_rnd.percent(40) ? 1 : 2, county);
                engszam = m_rnd.digits(8);
            }
        }
        if (m_rnd.percent(4))
            note = QStringLiteral("Telefonon délután érhető el.");
        if (auto r = b.add({pp.nev, anev, lnev, szuldat, szulh, azon, cegj, engszam, QStringLiteral("Magyarország"),
                            megye, pp.address.irsz, pp.address.telepules, pp.address.cim,
                            m_rnd.percent(85) ? QVariant(phone(pp.address.settlement)) : QVariant(), kapcst,
                            pp.bank >= 0 ? QVariant(m_bankKeys[pp.bank]) : QVariant(), text(pp.account), note,
                            m_company, kUser, m_opt.today, kTime}); !r)
            return r;
    }
    if (auto r = b.flush(); !r)
        return r;
    m_partnerKeys.assign(b.keys().begin(), b.keys().end());
    m_counts.partner = b.written();
    return Status::success();
}

// Needs partners written first, because each contract copies its partner's name and address.
Status Generator::insertContracts()
{
    DemoBatch b(m_db, QStringLiteral("szerzodes"),
                {"partnerkod integer", "ingatlankod integer", "partner_f_nev text",
                 "partner_f_telepules text", "partner_f_cim text", "fizeto_neve text", "fizeto_iszam text",
                 "fizeto_telepules text", "fizeto_utca text", "fizeto_neve_csekk text", "cimzett_neve text",
                 "cimzett_iszam text", "cimzett_telepules text", "cimzett_utca text", "penzintezet integer",
                 "szamlaszam text", "fizetesmod integer", "ingatlan_besorolaskod integer",
                 "berelt_negyzetmeter double precision", "jogviszony_kezdete date", "jogviszony_vege date",
                 "jogviszony_lejarta date", "gyakorisag integer", "fizetesihatarnap integer",
                 "masodbiz text", "kaucio_osszege double precision", "kaucio_datuma date",
                 "szerzodes_forma integer", "megjegyzes_szlara text", "megjegyzes text", "l_kod text",
                 "c_userid text", "c_date date", "c_time text"});
    static constexpr int kTerms[] = {8, 15, 30};
    static constexpr int kTermWeights[] = {40, 40, 20};
    for (const ContractPlan &k : m_contracts) {
        const PartnerPlan &pp = m_partners[k.partner];
        const PropertyPlan &prop = m_properties[k.property];
        // The payer is the partner (choosing a partner copies it), sometimes somebody else.
        QString payer = pp.nev;
        Address payerAddress = pp.address;
        if (m_rnd.percent(5)) {
            payer = randomPerson().name;
            payerAddress = randomAddress();
        }
        // The addressee defaults to the payer; some letters go elsewhere.
        QString addressee = payer;
        Address addresseeAddress = payerAddress;
        if (m_rnd.percent(8)) {
            if (m_rnd.percent(50))
                addressee = randomPerson().name;
            // Half of the redirected letters to flats go to the flat itself.
            addresseeAddress = m_rnd.percent(50) && prop.kind == Lakas ? propertyAddress(prop) : randomAddress();
        }
        QString chequeName = payer;
        if (m_rnd.percent(7)) {   // a shorter name on the postal cheque
            const int space = payer.indexOf(QLatin1Char(' '));
            // A name needs a space after its first character and at least one character after that
            // space; for example, "Nagy Anna" becomes "Nagy A.".
            if (space > 0 && space + 1 < payer.size())
                chequeName = payer.left(space + 2) + QLatin1Char('.');
        }
        // Collector cash gets a random collector row, and direct debit or 70% of transfers by a
        // partner with a bank get the partner's account. Direct debit by a partner without a bank
        // gets a newly drawn account. Every other case keeps the "-" bank and an empty account.
        int bank = m_noBank;
        QString account;
        if (k.method == CollectorCash) {
            bank = m_collectorKeys[m_rnd.range(0, int(std::size(kCollectors)) - 1)];
        } else if (k.method == DirectDebit || (k.method == Transfer && pp.bank >= 0 && m_rnd.percent(70))) {
            if (pp.bank >= 0) {
                bank = m_bankKeys[pp.bank];
                account = pp.account;
            } else {
                const int bi = m_rnd.weighted(kBankWeights);
                bank = m_bankKeys[bi];
                account = makeGiroAccount(m_rnd, QString::fromLatin1(kBanks[bi].giro), m_rnd.percent(25));
            }
        }
        // Draws 0 to 84 give "N", 85 to 94 give "I" (these are counted), and 95 to 99 give "0".
        const int masod = m_rnd.range(0, 99);
        if (masod >= 85 && masod < 95)
            ++m_counts.masodbizSzerzodes;
        // For example, 50 m2 at 1100 gives 55,000, and a two-month deposit rounds 110,000 / 1000
        // to 110, giving 110,000; 47.3 m2 at 1350 gives 63,855, and three months give 191.565,
        // which rounds to 192,000.
        const double monthly = prop.kind == Lakas ? prop.m2 * kKomfort[prop.komfort].rent : prop.m2 * 3000;
        const bool deposit = prop.kind != Garazs && m_rnd.percent(40);
        // In 25% of cases the contract expires 1 to 5 years after its start, on the day before the
        // anniversary.
        const QDate expiry = m_rnd.percent(25) ? k.start.addYears(m_rnd.range(1, 5)).addDays(-1) : QDate();
        // Contracts that started more than five years ago get an older code in 60% of cases.
        const QString oldCode = k.start < m_opt.today.addYears(-5) && m_rnd.percent(60)
            ? QStringLiteral("R%1").arg(m_rnd.digits(6)) : QString();
        // The value order must match the column list of the batch above.
        const QVariantList row = {
            m_partnerKeys[k.partner], m_propertyKeys[k.property], pp.nev, pp.address.telepules, pp.address.cim,
            payer, payerAddress.irsz, payerAddress.telepules, payerAddress.cim, chequeName, addressee,
            addresseeAddress.irsz, addresseeAddress.telepules, addresseeAddress.cim, bank, account, k.method,
            m_classKeys[prop.kind], std::round(prop.m2), k.start, date(k.end), date(expiry), k.frequency,
            kTerms[m_rnd.weighted(kTermWeights)],
            masod < 85 ? QStringLiteral("N") : masod < 95 ? QStringLiteral("I") : QStringLiteral("0"),
            deposit ? QVariant(std::round(monthly * m_rnd.range(2, 3) / 1000) * 1000) : QVariant(),
            deposit ? QVariant(k.start) : QVariant(), m_rnd.percent(15) ? 1 : 0,
            m_rnd.percent(5) ? QVariant(QString::fromUtf8(m_rnd.pick(kInvoiceNotes))) : QVariant(),
            m_rnd.percent(5) ? QVariant(QString::fromUtf8(m_rnd.pick(kInternalNotes))) : QVariant(),
            oldCode, kUser, m_opt.today, kTime};
        if (auto r = b.add(row); !r)
            return r;
    }
    if (auto r = b.flush(); !r)
        return r;
    m_contractKeys.assign(b.keys().begin(), b.keys().end());
    m_counts.szerzodes = b.written();
    return Status::success();
}

// About five items per contract: the rent, the usual charges of its class, now and then a
// discount or surcharge, a subsidy or a compensation; some rows ended with a price change,
// some start next year, and a few contracts have only ended items.
Status Generator::insertItems()
{
    // Items read m_contracts by index, so m_contractKeys[c] is the key of contract c.
    DemoBatch b(m_db, QStringLiteral("szerzodestetel"),
                {"szerzodeskod integer", "szolgtetelkod integer", "kezdete date", "vege date",
                 "mennyiseg double precision", "egysegar double precision", "szazalek double precision",
                 "osszeg double precision", "tipus text", "c_userid text", "c_date date", "c_time text"});
    const QDate today = m_opt.today;
    const QDate nextYear(today.year() + 1, 1, 1);
    struct Item {
        Service service = SLakber;
        double quantity = 0;
        double price = 0;
        double percent = 0;
        QDate from;
        QDate to;
    };
    const auto item = [](Service service, double quantity, double price, double percent = 0) {
        Item it;
        it.service = service;
        it.quantity = quantity;
        it.price = price;
        it.percent = percent;
        return it;
    };
    std::vector<Item> items;
    for (int c = 0; c < int(m_contracts.size()); ++c) {
        const ContractPlan &k = m_contracts[c];
        const PropertyPlan &p = m_properties[k.property];
        items.clear();
        // The range is drawn in units of by. For example, step(650, 950, 5) draws 130 to 190 and
        // returns 650 to 950 in steps of 5.
        const auto step = [this](int lo, int hi, int by) { return double(m_rnd.range(lo / by, hi / by) * by); };
        const auto water = [&](int lo, int hi) {
            const double cubicMetres = m_rnd.range(lo, hi);
            return item(SViz, cubicMetres, step(650, 950, 5));
        };
        switch (p.kind) {
        case Lakas:
            // Each class pushes its rent item first, and the later rent changes rely on
            // items.front() being that item.
            items.push_back(item(SLakber, p.m2, kKomfort[p.komfort].rent));
            if (m_rnd.percent(90))
                items.push_back(item(SKozos, p.m2, step(120, 350, 10)));
            if (m_rnd.percent(70))
                items.push_back(item(SFutes, p.m2, step(150, 420, 10)));
            if (m_rnd.percent(65))
                items.push_back(water(2, 14));
            if (m_rnd.percent(70))
                items.push_back(item(SSzemet, 1, step(2200, 5200, 100)));
            // "fszt." and "mfsz." parse as 0, so only numbered floors of 3 and above can get the
            // lift fee.
            if (p.emelet.toInt() >= 3 && m_rnd.percent(70))
                items.push_back(item(SLift, 1, step(900, 2500, 100)));
            // Contract 0 always gets the loyalty discount and the subsidy. Percentage items have a
            // price of 0 and a negative percent, and subsidies a negative price.
            if (c == 0 || m_rnd.percent(8))
                items.push_back(item(SHuseg, 1, 0, -5));
            else if (m_rnd.percent(6))
                items.push_back(item(SNyugdijas, 1, 0, -double(m_rnd.range(2, 4) * 5)));
            if (c == 0 || m_rnd.percent(10))
                items.push_back(item(STamogatas, 1, -step(3000, 20000, 500)));
            if (m_rnd.percent(3))
                items.push_back(item(SFenntartas, 1, -step(2000, 8000, 500)));
            break;
        case Uzlet:
        case Iroda:
            items.push_back(item(SHelyiseg, p.m2, step(2200, 6500, 50)));
            if (m_rnd.percent(85))
                items.push_back(item(SKozos, p.m2, step(150, 400, 10)));
            if (m_rnd.percent(60))
                items.push_back(water(3, 30));
            if (p.kind == Iroda || m_rnd.percent(40))
                items.push_back(item(SFutes, p.m2, step(150, 420, 10)));
            if (m_rnd.percent(50))
                items.push_back(item(SSzemet, 1, step(4000, 12000, 100)));
            if (m_rnd.percent(50))
                items.push_back(item(STakaritas, 1, step(8000, 40000, 500)));
            if (m_rnd.percent(12))
                items.push_back(item(SFelar, 1, 0, double(m_rnd.range(1, 2) * 5)));
            break;
        case Garazs:
            items.push_back(item(SGarazs, 1, step(12000, 38000, 500)));
            if (m_rnd.percent(80))
                items.push_back(item(SKozos, p.m2, step(80, 150, 10)));
            if (m_rnd.percent(50))
                items.push_back(item(STakaritas, 1, step(1000, 3000, 100)));
            break;
        case Raktar:
            items.push_back(item(SHelyiseg, p.m2, step(700, 2200, 50)));
            if (m_rnd.percent(60))
                items.push_back(water(2, 20));
            if (m_rnd.percent(50))
                items.push_back(item(SSzemet, 1, step(4000, 12000, 100)));
            if (m_rnd.percent(40))
                items.push_back(item(STakaritas, 1, step(5000, 20000, 500)));
            break;
        case KindCount:
            break;
        }
        if (m_rnd.percent(2))
            items.push_back(item(SKamat, 1, step(500, 8000, 10)));
        if (!k.history && (c == 0 || m_rnd.percent(3))) {   // a damage paid off in a few months
            // The item starts on the first of the month of a day 0 to 90 days back, but not before
            // the contract, and lasts 2 to 6 months; for example, from March 1 with 3 months it
            // ends May 31.
            const QDate from = std::max(k.start, today.addDays(-m_rnd.range(0, 90)));
            const Service kind = m_rnd.percent(50) ? SKarterites : SRongalas;
            items.push_back(item(kind, 1, step(15000, 120000, 1000)));
            items.back().from = QDate(from.year(), from.month(), 1);
            items.back().to = items.back().from.addMonths(m_rnd.range(2, 6)).addDays(-1);
        }
        // Validity: from the contract's start (empty or written out). A contract that starts
        // later has its items written from that day, as a clerk enters them: an open item
        // would count as running today and leave a document without items for this period.
        for (Item &it : items)
            if (!it.from.isValid() && (m_rnd.percent(50) || k.start > today))
                it.from = k.start;
        // A rent raised some time ago: the old row ended the day before the new one began.
        const QDate raise = QDate(today.year(), 1, 1).addMonths(-12 * m_rnd.range(0, 3));
        // raise is January 1 of this year or up to three years earlier. It must fall more than six
        // months after the start and not after the contract's end. The rent from raise costs 5%
        // more, rounded, so 1100 becomes 1155, and the copy that keeps the old price ends the day
        // before.
        if ((c == 0 || m_rnd.percent(40)) && raise > k.start.addMonths(6) && raise <= today
            && (!k.end.isValid() || raise <= k.end)) {
            Item old = items.front();
            items.front().from = raise;
            items.front().price = std::round(old.price * 1.05);
            old.to = raise.addDays(-1);
            items.push_back(old);
        }
        // Next year's rent already entered: this row ends with the year, the new one starts.
        if ((c == 0 || m_rnd.percent(15)) && (!k.end.isValid() || k.end >= nextYear)) {
            Item next = items.front();
            items.front().to = nextYear.addDays(-1);
            next.from = nextYear;
            next.to = QDate();
            next.price = std::round(next.price * 1.04);
            items.push_back(next);
        }
        // A service given up: ended some months ago.
        if (items.size() > 2 && m_rnd.percent(10)) {
            Item &last = items[1];
            const QDate end = today.addDays(-m_rnd.range(30, 300));
            if (end > k.start && !last.to.isValid())
                last.to = end;
        }
        // A contract whose every item has ended: it gets no new documents.
        if (c == 5 || (c > 8 && !k.history && m_rnd.percent(1))) {
            const QDate end = today.addDays(-m_rnd.range(10, 60));
            if (end > k.start) {
                std::erase_if(items, [&](const Item &it) { return it.from.isValid() && it.from > end; });
                for (Item &it : items)
                    if (!it.to.isValid() || it.to > end)
                        it.to = end;
            }
        }
        // osszeg is quantity times price; for example, 50 m2 at 1100 gives 55,000, while
        // percentage items give 0.
        for (const Item &it : items) {
            const ServiceDef &s = kServices[it.service];
            if (auto r = b.add({m_contractKeys[c], m_serviceKeys[it.service], date(it.from), date(it.to), it.quantity,
                                it.price, it.percent, it.quantity * it.price, QString::fromLatin1(s.tipus), kUser,
                                m_opt.today, kTime}); !r)
                return r;
        }
    }
    if (auto r = b.flush(); !r)
        return r;
    m_counts.szerzodestetel = b.written();
    return Status::success();
}

Result<DemoCounts> Generator::run()
{
    // The checks and readFixedRows run before the transaction starts, so a refusal leaves nothing
    // to roll back.
    if (!m_db.isOpen())
        return Result<DemoCounts>::failure(QStringLiteral("Nincs nyitott adatbázis kapcsolat."));
    if (m_opt.contracts < 0 || !m_opt.today.isValid())
        return Result<DemoCounts>::failure(QStringLiteral("Hibás demó adat paraméterek."));
    if (auto st = readFixedRows(); !st)
        return Result<DemoCounts>(st);
    if (!m_db.transaction())
        return Result<DemoCounts>::failure(m_db.lastError().text());
    const int n = m_opt.contracts;
    // For example, n = 120 gives 110 properties and 114 partners. Contracts are never fewer than
    // partners, and partners never fewer than properties, which the plans' indexing relies on.
    const int properties = n - n / 12;
    const int partners = n - n / 20;
    // The planning order is required: contracts set dates on properties, and partners read their
    // first contract.
    planProperties(properties);
    planContracts(n, properties, partners);
    planPartners(partners);
    Status st = insertReferenceData();
    if (st)
        st = insertProperties();
    if (st)
        st = insertPartners();
    if (st)
        st = insertContracts();
    if (st)
        st = insertItems();
    if (st)
        st = nameCompany();
    if (st && !m_db.commit())
        st = Status::failure(m_db.lastError().text());
    if (!st) {
        // Every insert and the company update share the transaction, so a failure anywhere leaves
        // the database as it was.
        m_db.rollback();
        return Result<DemoCounts>::failure(QStringLiteral("A demó adatok betöltése nem sikerült: ") + st.error());
    }
    return m_counts;
}

} // namespace

// The landlord of the demo: the company row every database starts with gets a name, an
// address with its postal code, and a bank account with its bank's BIC, so lists and
// documents do not print the placeholder and the invoices carry the pay-by-phone code.
Status Generator::nameCompany()
{
    // Only the row with kod 3 that still has the placeholder name is changed; when no row matches,
    // the update succeeds and changes nothing.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("update vallalat set va_nev = ?, va_iranyitoszam = ?, va_varos = ?, va_cim = ?, va_vallcim = ?,"
                             " va_adosz = ?, va_osztaly = ?, va_banksz = ?, va_bic = ?, va_banksz_vez_int = ?"
                             " where kod = 3 and va_nev = 'Vállalat neve'"));
    // Values are bound in the order of the placeholders in the statement.
    for (const QString &v : {QStringLiteral("Tovrin Ingatlankezelő Kft."), QStringLiteral("1052"), QStringLiteral("Budapest"),
                             QStringLiteral("Váci utca 12."), QStringLiteral("1052 Budapest, Váci utca 12."),
                             QStringLiteral("12345676-2-41"), QStringLiteral("Bérleményüzemeltetés"),
                             QStringLiteral("11773016-12345676"), QStringLiteral("OTPVHUHB"), QStringLiteral("OTP Bank Nyrt.")})
        q.addBindValue(v);
    if (!q.exec())
        return Status::failure(q.lastError().text());
    return Status::success();
}

Result<DemoCounts> DemoDataGenerator::generate(QSqlDatabase db, const DemoOptions &opt)
{
    // Each call uses a new Generator, so no state carries over between calls.
    return Generator(std::move(db), opt).run();
}

} // namespace tovrin
