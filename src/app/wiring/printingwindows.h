#pragma once
// The printing, archiving and storno actions of the billing windows and their menu items.
namespace tovrin {

class TFormPropMan;
class TDMData;
class BillingWindows;

void ConnectPrinting(TFormPropMan &mainWindow, TDMData &data, BillingWindows &windows);

} // namespace tovrin
