/*
 * Keeps fixed lists of Hungarian family names, given names and company-name parts in static
 * arrays, and each accessor hands one out as a DemoWords view: a pointer to the array's first
 * entry plus its element count. Because the count comes from std::size on the same array, it stays
 * right when entries are added or removed. Nothing is copied, and the arrays have static lifetime,
 * so the returned pointers stay valid for the whole run.
 */
#include "db/demo/demonames.h"
#include <iterator>

namespace tovrin::demo {

namespace {

// Duplicates across lists are kept as they are: László, Sándor and Balázs appear both here and
// among the male given names. Kis and Kiss, and Pap and Papp, are separate entries. The family
// list has 70 entries, and the male and female lists have 40 each.
const char *const kFamily[] = {
    "Nagy", "Kovács", "Tóth", "Szabó", "Horváth", "Varga", "Kiss", "Molnár", "Németh", "Farkas",
    "Balogh", "Papp", "Takács", "Juhász", "Lakatos", "Mészáros", "Oláh", "Simon", "Rácz", "Fekete",
    "Szilágyi", "Török", "Fehér", "Balázs", "Gál", "Kis", "Szűcs", "Kocsis", "Pintér", "Fodor",
    "Szalai", "Sipos", "Magyar", "Lukács", "Gulyás", "Biró", "Király", "Katona", "László", "Jakab",
    "Bogdán", "Sándor", "Boros", "Fazekas", "Kelemen", "Antal", "Somogyi", "Orosz", "Fülöp", "Veres",
    "Vincze", "Hegedűs", "Budai", "Deák", "Pap", "Bálint", "Illés", "Vörös", "Pál", "Vass",
    "Szekeres", "Fábián", "Bognár", "Lengyel", "Csizmadia", "Halász", "Hajdu", "Szénási", "Erdős", "Kozma",
};
const char *const kMale[] = {
    "László", "István", "József", "János", "Zoltán", "Sándor", "Gábor", "Ferenc", "Attila", "Péter",
    "Tamás", "Zsolt", "Tibor", "András", "Csaba", "Imre", "Lajos", "György", "Balázs", "Róbert",
    "Mihály", "Károly", "Dávid", "Gergely", "Krisztián", "Norbert", "Ádám", "Bence", "Máté", "Dániel",
    "Levente", "Áron", "Béla", "Géza", "Miklós", "Ottó", "Viktor", "Szabolcs", "Endre", "Kristóf",
};
const char *const kFemale[] = {
    "Mária", "Erzsébet", "Katalin", "Ilona", "Éva", "Anna", "Zsuzsanna", "Margit", "Judit", "Ágnes",
    "Andrea", "Erika", "Krisztina", "Ildikó", "Edit", "Mónika", "Gabriella", "Anita", "Szilvia", "Eszter",
    "Tímea", "Viktória", "Nikolett", "Réka", "Dóra", "Petra", "Zsófia", "Boglárka", "Júlia", "Rita",
    "Beáta", "Klára", "Piroska", "Hajnalka", "Orsolya", "Emese", "Noémi", "Lilla", "Enikő", "Kitti",
};
// There are 30 stems and 20 activities. Nothing here removes repeats or checks lengths; the
// strings are returned as written.
const char *const kStems[] = {
    "Duna", "Tisza", "Mátra", "Bakony", "Balaton", "Alföld", "Pannon", "Hungária", "Kárpát", "Corvin",
    "Árpád", "Hunyadi", "Rákóczi", "Zemplén", "Nyírség", "Mecsek", "Bükk", "Dráva", "Rába", "Maros",
    "Körös", "Vértes", "Pilis", "Sió", "Zala", "Hortobágy", "Tokaj", "Kőrös", "Ipoly", "Csepel",
};
const char *const kActivities[] = {
    "Ingatlan", "Szolgáltató", "Kereskedelmi", "Építőipari", "Vendéglátó", "Informatikai", "Könyvelő",
    "Tanácsadó", "Szépségszalon", "Pékség", "Autószerviz", "Nyomda", "Fogászat", "Optika", "Virág",
    "Ruházati", "Élelmiszer", "Mérnöki", "Fordító", "Oktatási",
};

} // namespace

// std::size yields a size_t, and the cast turns it into the int count that DemoWords holds, for
// example 70 for the family list.
DemoWords familyNames() { return {kFamily, int(std::size(kFamily))}; }
DemoWords maleGivenNames() { return {kMale, int(std::size(kMale))}; }
DemoWords femaleGivenNames() { return {kFemale, int(std::size(kFemale))}; }
DemoWords companyStems() { return {kStems, int(std::size(kStems))}; }
DemoWords companyActivities() { return {kActivities, int(std::size(kActivities))}; }

} // namespace tovrin::demo
