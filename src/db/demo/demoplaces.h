#pragma once
// Settlements and streets of the demo data: real Hungarian settlements with the postal
// codes of real streets and the county codes of their tax offices.

namespace tovrin::demo {

struct DemoStreet {
    const char *name;        // with its kind ("utca", "út", "tér"), at most 20 characters
    const char *postalCode;
};

struct DemoSettlement {
    const char *name;
    const char *county;      // county name as written in a partner's address
    int taxCounty;           // tax office code of tax numbers issued there; 0 = Budapest (41..44)
    int weight;              // relative share of the properties
    const DemoStreet *streets;
    int streetCount;
};

// All demo settlements; the first is Budapest.
const DemoSettlement *demoSettlements();
int demoSettlementCount();

} // namespace tovrin::demo
