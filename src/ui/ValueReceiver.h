#pragma once

namespace paramorph {

class CParameterKR4;

// What the value editors hand an accepted value back to: the main window implements it
// (frmParamorph::PutValueToKR4x rewrites the value cell of the grid row the editor was
// opened from and repaints it). Tests of an editor can pass a recorder of their own.
class ValueReceiver {
public:
    virtual ~ValueReceiver() = default;
    // objPar is the record whose value the editor has just accepted.
    virtual void PutValueToKR4x(CParameterKR4& objPar) = 0;
};

}  // namespace paramorph
