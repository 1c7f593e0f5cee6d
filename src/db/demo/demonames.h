#pragma once
// Word lists of the demo data: Hungarian family and given names, and the parts of company
// names.

namespace tovrin::demo {

struct DemoWords {
    const char *const *items;
    int count;
};

DemoWords familyNames();
DemoWords maleGivenNames();
DemoWords femaleGivenNames();
DemoWords companyStems();       // "Duna", "Mátra", ...
DemoWords companyActivities();  // "Ingatlan", "Kereskedelmi", ...

} // namespace tovrin::demo
