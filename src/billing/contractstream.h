#pragma once
// The selected contracts of a run, read slice by slice in list order together with their
// items, on the run's own connection. The selection is resolved once into a temporary key
// list; contracts and items are then read through two server-side cursors that hold their
// rows across the run's transactions, so the joins run once per run however many slices
// there are, and the client holds one slice at a time. Every slice comes from what the
// cursors read when the run started: a price another workstation changes meanwhile is not
// half taken.
#include "billing/contractselection.h"
#include "billing/pricing.h"
#include "core/result.h"
#include <QHash>
#include <QList>
#include <QSqlDatabase>

namespace tovrin {

class ContractStream {
public:
    explicit ContractStream(QSqlDatabase db);
    ~ContractStream();
    ContractStream(const ContractStream &) = delete;
    ContractStream &operator=(const ContractStream &) = delete;

    // Resolves the selection; the number of contracts listed.
    Result<int> open(const ContractSelection &selection);

    struct Slice {
        QList<ContractData> contracts;               // list order
        QHash<int, QList<ContractItem>> items;       // by contract, in billing order
    };
    // The next up to n contracts; an empty slice at the end.
    Result<Slice> next(int n);

private:
    void close();
    // Reads the next fetch of items into m_pending; an empty fetch means there are no more.
    Status fetchItems(int n);

    // Items fetched ahead of the slice they belong to.
    struct Pending {
        int rn;          // the contract's list position
        int contract;
        ContractItem item;
    };

    QSqlDatabase m_db;
    bool m_open = false;
    QList<Pending> m_pending;
    bool m_itemsDone = false;
};

} // namespace tovrin
