// Told when the player picks another option of a combo box.
#pragma once

class ZvCtlComboBox;

class ZvCtlComboBoxDelegate {
  public:
    virtual ~ZvCtlComboBoxDelegate() = default;
    virtual void comboBoxSeledValChanged(ZvCtlComboBox* /*sender*/) {}
};
