#pragma once

class QWidget;

namespace paramorph {

class AppContext;
class CParameterKR4;
class ValueReceiver;
class Workflow;

// Opens the editor that fits the record's parameter, modal over `parent`, on `record` (the
// caller's copy of the record shown): the list of an enumeration, the bits of a bit field,
// the sources of a binector or connector input (from the workflow's target set), the value
// field of any other parameter. Accepted values go to `receiver`. The order matters: a
// read-only enumeration, bit field or signal input still opens its editor (view only); only
// a read-only plain value is refused, with message 63.
void OpenValueEditor(QWidget* parent, ValueReceiver& receiver, CParameterKR4& record,
                     const Workflow& workflow, const AppContext& context);

}  // namespace paramorph
