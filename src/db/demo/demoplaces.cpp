/*
 * Defines the demo's settlements and their streets as static arrays with a fixed order. Each
 * settlement row points at its own street array and carries that array's length, and two accessors
 * expose the settlement array and its row count. Street entries pair a name with a real postal
 * code. The settlement rows add a county name, a tax office code and a weight. Read as relative
 * shares, the weights sum to 109, so Budapest's 45 stands for about 41 % of the properties.
 */
#include "db/demo/demoplaces.h"
#include <iterator>

namespace tovrin::demo {

namespace {

// A street name alone does not single out a row. Kossuth Lajos utca appears here twice, under 1053
// and 1203, and Rákóczi út also appears in Pécs. Different streets can also share a code, such as
// Thököly út and Hungária körút under 1146.
const DemoStreet kBudapest[] = {
    {"Fő utca", "1011"}, {"Attila út", "1013"}, {"Krisztina körút", "1013"},
    {"Margit körút", "1027"}, {"Frankel Leó út", "1023"}, {"Pasaréti út", "1026"},
    {"Bécsi út", "1036"}, {"Szentendrei út", "1035"}, {"Árpád út", "1042"},
    {"Nádor utca", "1051"}, {"Váci utca", "1052"}, {"Kossuth Lajos utca", "1053"},
    {"Bajcsy-Zsilinszky út", "1054"}, {"Andrássy út", "1061"}, {"Teréz körút", "1066"},
    {"Király utca", "1068"}, {"Rákóczi út", "1072"}, {"Dob utca", "1074"},
    {"Wesselényi utca", "1077"}, {"Baross utca", "1082"}, {"József körút", "1085"},
    {"Üllői út", "1091"}, {"Ráday utca", "1092"}, {"Mester utca", "1095"},
    {"Kőbányai út", "1101"}, {"Karinthy Frigyes út", "1111"}, {"Bartók Béla út", "1114"},
    {"Fehérvári út", "1117"}, {"Alkotás utca", "1123"}, {"Böszörményi út", "1126"},
    {"Váci út", "1134"}, {"Szent István körút", "1137"}, {"Thököly út", "1146"},
    {"Hungária körút", "1146"}, {"Rákos út", "1151"}, {"Sashalmi sugárút", "1163"},
    {"Pesti út", "1173"}, {"Ady Endre út", "1192"}, {"Kossuth Lajos utca", "1203"},
    {"Szent Imre tér", "1211"}, {"Nagytétényi út", "1221"}, {"Haraszti út", "1239"},
};
// Several Debrecen streets share 4032, so a postal code does not single out a street either.
const DemoStreet kDebrecen[] = {
    {"Kossuth utca", "4024"}, {"Piac utca", "4025"}, {"Hatvan utca", "4025"},
    {"Bethlen utca", "4026"}, {"Kassai út", "4028"}, {"Egyetem sugárút", "4032"},
    {"Nagyerdei körút", "4032"}, {"Füredi út", "4032"}, {"Böszörményi út", "4032"},
};
const DemoStreet kSzeged[] = {
    {"Kárász utca", "6720"}, {"Tisza Lajos körút", "6720"}, {"Kossuth L. sugárút", "6722"},
    {"Mars tér", "6722"}, {"Szentháromság utca", "6722"}, {"Budapesti körút", "6723"},
    {"Csongrádi sugárút", "6724"}, {"Fonógyári út", "6728"},
};
const DemoStreet kPecs[] = {
    {"Király utca", "7621"}, {"Rákóczi út", "7621"}, {"Ferencesek utcája", "7621"},
    {"Szigeti út", "7624"}, {"Esztergár Lajos utca", "7633"}, {"Megyeri út", "7633"},
};
const DemoStreet kGyor[] = {
    {"Baross Gábor út", "9021"}, {"Szent István út", "9021"}, {"Árpád út", "9022"},
    {"Corvin utca", "9025"}, {"Tihanyi Árpád út", "9028"},
};
const DemoStreet kMiskolc[] = {
    {"Széchenyi utca", "3525"}, {"Kazinczy utca", "3525"}, {"Szentpéteri kapu", "3527"},
    {"Testvérvárosok útja", "3529"}, {"Győri kapu", "3531"},
};
// Smaller towns give every street the same town-wide postal code.
const DemoStreet kKecskemet[] = {
    {"Kossuth tér", "6000"}, {"Batthyány utca", "6000"}, {"Izsáki út", "6000"}, {"Rákóczi út", "6000"},
};
const DemoStreet kSzekesfehervar[] = {
    {"Fő utca", "8000"}, {"Palotai út", "8000"}, {"Budai út", "8000"}, {"Rákóczi utca", "8000"},
};
const DemoStreet kNyiregyhaza[] = {
    {"Kossuth tér", "4400"}, {"Dózsa György utca", "4400"}, {"Sóstói út", "4400"}, {"Rákóczi utca", "4400"},
};
const DemoStreet kSzombathely[] = {
    {"Fő tér", "9700"}, {"Szent Márton utca", "9700"}, {"Kőszegi utca", "9700"},
};
const DemoStreet kEger[] = {
    {"Dobó István tér", "3300"}, {"Széchenyi utca", "3300"}, {"Kossuth Lajos utca", "3300"},
};
const DemoStreet kVeszprem[] = {
    {"Óváros tér", "8200"}, {"Kossuth Lajos utca", "8200"}, {"Jutasi út", "8200"},
};
const DemoStreet kSopron[] = {
    {"Várkerület", "9400"}, {"Lackner Kristóf utca", "9400"}, {"Ógabona tér", "9400"},
};
// The smallest towns have just two streets each, so any pick from them falls on one of these two
// rows.
const DemoStreet kZalaegerszeg[] = {{"Kossuth Lajos utca", "8900"}, {"Széchenyi tér", "8900"}};
const DemoStreet kKaposvar[] = {{"Fő utca", "7400"}, {"Kossuth tér", "7400"}};
const DemoStreet kSzolnok[] = {{"Baross Gábor út", "5000"}, {"Szapáry út", "5000"}};
const DemoStreet kTatabanya[] = {{"Fő tér", "2800"}, {"Győri út", "2800"}};
const DemoStreet kErd[] = {{"Budai út", "2030"}, {"Diósdi út", "2030"}};
const DemoStreet kBekescsaba[] = {{"Andrássy út", "5600"}, {"Szent István tér", "5600"}};
const DemoStreet kSzekszard[] = {{"Széchenyi utca", "7100"}, {"Béla király tér", "7100"}};
const DemoStreet kSalgotarjan[] = {{"Rákóczi út", "3100"}, {"Fő tér", "3100"}};

// The macro expands one array into the two trailing fields, streets and streetCount. The pointer
// and the count therefore always come from the same array. It is undefined right after the table
// so the name does not leak into other code.
#define TOVRIN_STREETS(a) a, int(std::size(a))
// Fields follow DemoSettlement: name, county, tax office code, weight, streets. Budapest must stay
// first, as the header promises. Its tax code 0 stands for the Budapest range 41..44 instead of
// one office. Győr and Sopron share county and tax code 8.
const DemoSettlement kSettlements[] = {
    {"Budapest", "Budapest", 0, 45, TOVRIN_STREETS(kBudapest)},
    {"Debrecen", "Hajdú-Bihar", 9, 8, TOVRIN_STREETS(kDebrecen)},
    {"Szeged", "Csongrád-Csanád", 6, 7, TOVRIN_STREETS(kSzeged)},
    {"Pécs", "Baranya", 2, 6, TOVRIN_STREETS(kPecs)},
    {"Győr", "Győr-Moson-Sopron", 8, 6, TOVRIN_STREETS(kGyor)},
    {"Miskolc", "Borsod-Abaúj-Zemplén", 5, 6, TOVRIN_STREETS(kMiskolc)},
    {"Kecskemét", "Bács-Kiskun", 3, 4, TOVRIN_STREETS(kKecskemet)},
    {"Székesfehérvár", "Fejér", 7, 4, TOVRIN_STREETS(kSzekesfehervar)},
    {"Nyíregyháza", "Szabolcs-Szatmár-Bereg", 15, 4, TOVRIN_STREETS(kNyiregyhaza)},
    {"Szombathely", "Vas", 18, 2, TOVRIN_STREETS(kSzombathely)},
    {"Eger", "Heves", 10, 2, TOVRIN_STREETS(kEger)},
    {"Veszprém", "Veszprém", 19, 2, TOVRIN_STREETS(kVeszprem)},
    {"Sopron", "Győr-Moson-Sopron", 8, 2, TOVRIN_STREETS(kSopron)},
    {"Zalaegerszeg", "Zala", 20, 1, TOVRIN_STREETS(kZalaegerszeg)},
    {"Kaposvár", "Somogy", 14, 2, TOVRIN_STREETS(kKaposvar)},
    {"Szolnok", "Jász-Nagykun-Szolnok", 16, 2, TOVRIN_STREETS(kSzolnok)},
    {"Tatabánya", "Komárom-Esztergom", 11, 1, TOVRIN_STREETS(kTatabanya)},
    {"Érd", "Pest", 13, 2, TOVRIN_STREETS(kErd)},
    {"Békéscsaba", "Békés", 4, 1, TOVRIN_STREETS(kBekescsaba)},
    {"Szekszárd", "Tolna", 17, 1, TOVRIN_STREETS(kSzekszard)},
    {"Salgótarján", "Nógrád", 12, 1, TOVRIN_STREETS(kSalgotarjan)},
};
#undef TOVRIN_STREETS

} // namespace

// Returns the array itself, not a copy. Indexes must stay below demoSettlementCount(), which is 21
// with these rows.
const DemoSettlement *demoSettlements() { return kSettlements; }
int demoSettlementCount() { return int(std::size(kSettlements)); }

} // namespace tovrin::demo
