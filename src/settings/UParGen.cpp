/*
 * Implements the settings dialog: it builds its controls once, loads the settings file into them
 * each time it is shown, and writes them back on OK. Values reach the controls from the file
 * through Set_Values and come back through Values. A combo index outside the combo's items is kept
 * in m_kept_index, so it is written back as it was read. OK runs the rule check, then the
 * plausibility question, then a loop that compares the file's stamp with m_loaded under a folder
 * lock before writing. Panel order, visibility and the tab chain follow the device type. An event
 * filter handles Enter, the dot key and wheel scrolling.
 */
#include "settings/UParGen.h"

#include "common/ConfigurationWork.h"
#include "common/ErrorReport.h"
#include "common/FolderLock.h"
#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/ProductVersion.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/SettingsTexts.h"
#include "language/texts/SharedFileTexts.h"
#include "settings/CategoryPanel.h"
#include "settings/ParGenDialogGeometry.h"
#include "settings/ParGenLayout.h"
#include "settings/ParGenPlausibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// One notch of a mouse wheel, in the units of QWheelEvent::angleDelta.
constexpr int kNotch = 120;

} // namespace

using namespace ParGen_Geometry;

// Construction builds every control; the file is read only later, when exec shows the dialog.
TFParGen::TFParGen(const TText_Table& texts, QWidget* parent)
    : QDialog(parent)
    , m_texts(texts)
{
    setObjectName(QStringLiteral("FParGen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    FormCreate();
}

// The controls have to exist before sizing and panel ordering. Set_Lang runs last, so it can
// rename combo items that are already there.
void TFParGen::FormCreate()
{
    Look::Apply_Window(this);
    Create_Controls();
    L_SW_Code->setText(SW_Version_Code);
    L_SW_Code->adjustSize();
    // The width is fixed; the user may change only the height.
    setMinimumWidth(kClientWidth);
    setMaximumWidth(kClientWidth);
    setMinimumHeight(Look::Title_Strip_Height + Look::Button_Strip_Height + kLeastColumnHeight);
    resize(kClientWidth, kClientHeight);
    // Panels start hidden; the ordering step then shows those whose place is visible.
    for (TCategoryPanel* panel : {CP_Device_Type, m_slave1.CP, m_slave0.CP, CP_Master, CP_Ethernet}) {
        panel->hide();
    }
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen::Set_Configuration(const QString& pargen_file, const QString& conf_name)
{
    m_pargen_file = pargen_file;
    m_conf_name = conf_name;
}

// The file is set first because exec reads it through FormShow.
int TFParGen::Show_For(const QString& pargen_file, const QString& conf_name)
{
    Set_Configuration(pargen_file, conf_name);
    return exec();
}

// A file that cannot be read makes the call return Rejected before the dialog appears.
int TFParGen::exec()
{
    if (!FormShow()) {
        return QDialog::Rejected;
    }
    Look::Centre_On_Screen(this);
    return QDialog::exec();
}

bool TFParGen::FormShow()
{
    TParGen_Values values;
    // The stamp is taken before the read, so a write that slips in between later shows up as a
    // changed file.
    m_loaded = Take_File_Stamp(m_pargen_file);
    if (const Result read = Read_ParGen_File(m_pargen_file, values); !read.ok()) {
        // Opening with defaults would let OK overwrite the user's file; report and stay closed.
        // The sentence is in the user's language; the parser's detail helps whoever repairs the file.
        Show_Error_Report(parentWidget(),
                          m_texts[Settings_Text::Settings_Damaged] + QStringLiteral("\n\n") + read.error());
        return false;
    }
    Set_Values(values);
    // Panel order depends on the loaded device type, so it is redone after Set_Values.
    Order_TAB_Panels();
    Move_GroupBoxs();
    // Every showing starts with all panels open, whatever was folded last time.
    for (TCategoryPanel* panel : {CP_Device_Type, m_slave1.CP, m_slave0.CP, CP_Master, CP_Ethernet}) {
        panel->Set_Collapsed(false);
    }
    CPG->verticalScrollBar()->setValue(0);
    return true;
}

// Example: a stored parity of 5 in a three-item combo leaves no selection and keeps 5, which
// Combo_Value returns until this method is called with an index in range.
void TFParGen::Set_Combo_Value(QComboBox* combo, int value)
{
    if (value >= 0 && value < combo->count()) {
        combo->setCurrentIndex(value);
        m_kept_index.remove(combo);
        return;
    }
    combo->setCurrentIndex(-1);
    m_kept_index.insert(combo, value);
}

int TFParGen::Combo_Value(const QComboBox* combo) const
{
    // A combo is in m_kept_index only while its stored value lies outside its items; otherwise the
    // current index is read.
    return m_kept_index.value(combo, combo->currentIndex());
}

int TFParGen::Device_Type() const
{
    return Combo_Value(CB_Device_Type_Type);
}

void TFParGen::Set_Values(const TParGen_Values& v)
{
    Set_Combo_Value(CB_Device_Type_Type, v.Device_Type_Type);
    Set_Combo_Value(m_slave1.CB_Baudrate, v.Port_1_Baud);
    Set_Combo_Value(m_slave1.CB_Parity, v.Port_1_Par);
    Set_Combo_Value(m_slave1.CB_StopBits, v.Port_1_StopBits);
    // The lists are cleared before filling, so a second showing does not add to the entries of the
    // first.
    m_slave1.LB_List_Devices->clear();
    m_slave1.LB_List_Devices->addItems(v.Port_1_Devices);
    Set_Combo_Value(m_slave0.CB_Baudrate, v.Port_0_Baud);
    Set_Combo_Value(m_slave0.CB_Parity, v.Port_0_Par);
    Set_Combo_Value(m_slave0.CB_StopBits, v.Port_0_StopBits);
    m_slave0.LB_List_Devices->clear();
    m_slave0.LB_List_Devices->addItems(v.Port_0_Devices);
    Set_Combo_Value(CB_Master_Serial, v.Port_Master_Serial);
    Set_Combo_Value(CB_Master_Baudrate, v.Port_Master_Baud);
    Set_Combo_Value(CB_Master_Parity, v.Port_Master_Par);
    Set_Combo_Value(CB_Master_StopBits, v.Port_Master_StopBits);
    E_Master_TimeOut->setText(v.Port_Master_TO);
    for (size_t i = 0; i < 4; ++i) {
        E_Ethernet_IP[i]->setText(v.Ethernet_IP[i]);
        E_Ethernet_SM[i]->setText(v.Ethernet_SM[i]);
        E_Ethernet_GAT[i]->setText(v.Ethernet_GAT[i]);
    }
    CB_Ethernet_En_GAT->setChecked(v.Ethernet_EN_GAT);
    // The gateway edits are enabled to match the check box state just set.
    Follow_Gateway_Check();
}

void TFParGen::Follow_Gateway_Check()
{
    for (QLineEdit* octet : E_Ethernet_GAT) {
        octet->setEnabled(CB_Ethernet_En_GAT->isChecked());
    }
}

TParGen_Values TFParGen::Values() const
{
    // Collects each list's entries as shown, in order, without parsing them.
    const auto entries = [](const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts.append(list->item(i)->text());
        }
        return texts;
    };
    TParGen_Values v;
    v.Device_Type_Type = Combo_Value(CB_Device_Type_Type);
    v.Port_1_Baud = Combo_Value(m_slave1.CB_Baudrate);
    v.Port_1_Par = Combo_Value(m_slave1.CB_Parity);
    v.Port_1_StopBits = Combo_Value(m_slave1.CB_StopBits);
    v.Port_1_Devices = entries(m_slave1.LB_List_Devices);
    v.Port_0_Baud = Combo_Value(m_slave0.CB_Baudrate);
    v.Port_0_Par = Combo_Value(m_slave0.CB_Parity);
    v.Port_0_StopBits = Combo_Value(m_slave0.CB_StopBits);
    v.Port_0_Devices = entries(m_slave0.LB_List_Devices);
    v.Port_Master_Serial = Combo_Value(CB_Master_Serial);
    v.Port_Master_Baud = Combo_Value(CB_Master_Baudrate);
    v.Port_Master_Par = Combo_Value(CB_Master_Parity);
    v.Port_Master_StopBits = Combo_Value(CB_Master_StopBits);
    v.Port_Master_TO = E_Master_TimeOut->text();
    for (size_t i = 0; i < 4; ++i) {
        v.Ethernet_IP[i] = E_Ethernet_IP[i]->text();
        v.Ethernet_SM[i] = E_Ethernet_SM[i]->text();
        v.Ethernet_GAT[i] = E_Ethernet_GAT[i]->text();
    }
    v.Ethernet_EN_GAT = CB_Ethernet_En_GAT->isChecked();
    return v;
}

bool TFParGen::Controllo_Dati()
{
    // The failing rule's text-table entry is both the message shown and the key that selects the
    // field to open.
    const std::optional<int> failed = First_Failing_Rule(Values());
    if (failed) {
        Message_Box::Error(this, m_texts[*failed]);
        Show_Field(Field_Of_Message(*failed));
        return false;
    }
    return true;
}

QWidget* TFParGen::Field_Of_Message(int entry) const
{
    using namespace Settings_Text;
    switch (entry) {
    case Slave1_Two_Stop_Bits:
        return m_slave1.CB_StopBits;
    case Slave0_Two_Stop_Bits:
    case Slave0_RS232_Stop_Bits:
        return m_slave0.CB_StopBits;
    case Master_Two_Stop_Bits:
    case Master_RS232_Stop_Bits:
        return CB_Master_StopBits;
    case Master_TimeOut_Range:
        return E_Master_TimeOut;
    case Slave1_Id_Range:
    case Slave1_Id_Used:
        return m_slave1.E_Add_Dev;
    case Slave0_Id_Range:
    case Slave0_Id_Used:
        return m_slave0.E_Add_Dev;
    default:
        break;
    }
    // Maps a base entry and the three after it to the four edits, so Ethernet_SM_Range + 2 selects
    // E_Ethernet_SM[2]. Entries outside all three ranges give nullptr.
    const auto octet = [entry](int first, QLineEdit* const(&edits)[4]) -> QWidget* {
        return entry >= first && entry < first + 4 ? edits[entry - first] : nullptr;
    };
    if (QWidget* field = octet(Ethernet_IP_Range, E_Ethernet_IP)) {
        return field;
    }
    if (QWidget* field = octet(Ethernet_SM_Range, E_Ethernet_SM)) {
        return field;
    }
    return octet(Ethernet_GAT_Range, E_Ethernet_GAT);
}

void TFParGen::Show_Field(QWidget* field)
{
    // Entries without a field give nullptr, and then only the message is shown.
    if (field == nullptr) {
        return;
    }
    // Every panel that contains the field is opened, so a folded panel cannot hide it.
    for (TCategoryPanel* panel : {CP_Device_Type, m_slave1.CP, m_slave0.CP, CP_Master, CP_Ethernet}) {
        if (panel->isAncestorOf(field)) {
            panel->Set_Collapsed(false);
        }
    }
    // The column's layout places an opened panel only when it next runs.
    CPG->widget()->layout()->activate();
    CPG->ensureWidgetVisible(field);
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    }
}

void TFParGen::Btn_OKClick()
{
    // A failed rule stops OK before the plausibility question is asked.
    if (!Controllo_Dati()) {
        return;
    }
    const TParGen_Values values = Values();
    // Settings that keep every rule may still be useless on site; the user decides, No by default.
    if (const QList<Plausibility_Finding> findings = Plausibility_Findings(values);
        !findings.isEmpty() && !Message_Box::Confirm(this, Plausibility_Question(findings, m_texts))) {
        return;
    }
    // The loop repeats only when the stamp has changed again by the time the lock is held. Each
    // pass asks May_Overwrite again, which may update m_loaded.
    for (;;) {
        if (!May_Overwrite()) {
            return;
        }
        // Held from the last look at the file to the write: the tool and other windows wait.
        Folder_Lock lock(QFileInfo(m_pargen_file).absolutePath());
        // The lock lives until the end of the loop body, so every return and the continue release
        // it.
        if (const Result locked = lock.Acquire(); !locked.ok()) {
            Show_Error_Report(this, locked.error());
            return;
        }
        // An update of this configuration runs: what it sends must not change under it. The
        // dialog stays open with the values typed.
        if (const Result frozen = Check_Not_Frozen(QFileInfo(m_pargen_file).absolutePath()); !frozen.ok()) {
            Message_Box::Error(this, frozen.error());
            return;
        }
        // Another writer changed the file after the question; continue releases the lock and asks
        // again.
        if (Take_File_Stamp(m_pargen_file) != m_loaded) {
            continue; // written again after the question: ask again
        }
        const Result written = Write_ParGen_File(m_pargen_file, values);
        if (!written.ok()) {
            Show_Error_Report(this, written.error());
            return;
        }
        // The new stamp keeps m_loaded equal to the file just written.
        m_loaded = Take_File_Stamp(m_pargen_file);
        accept();
        return;
    }
}

bool TFParGen::May_Overwrite()
{
    const TText_Table& texts = m_texts;
    // The folder is tested rather than the file.
    if (!QFileInfo(QFileInfo(m_pargen_file).absolutePath()).isDir()) {
        // Renamed or deleted meanwhile: writing would bring back a folder of the old name.
        Message_Box::Error(this, texts[Shared_File_Text::Configuration_Vanished].arg(m_conf_name));
        reject();
        return false;
    }
    const File_Stamp now = Take_File_Stamp(m_pargen_file);
    if (now == m_loaded) {
        return true;
    }
    // Declining leaves the dialog open with the typed values. Agreeing makes the current stamp the
    // new baseline, so the write goes ahead.
    if (!Message_Box::Confirm(this, texts[Shared_File_Text::Changed_Meanwhile])) {
        return false;
    }
    m_loaded = now;
    return true;
}

void TFParGen::Btn_SlaveFunCLick(QObject* sender)
{
    // Any sender that is not one of port 1's two buttons is treated as belonging to port 0.
    const bool port_1 = sender == m_slave1.Btn_Add_Dev || sender == m_slave1.Btn_Remove_Dev;
    const Device_List_Texts texts = Device_List_Text_Entries(port_1 ? Slave_Port::Port_1 : Slave_Port::Port_0);
    const Slave_Panel_Controls& slave = port_1 ? m_slave1 : m_slave0;
    QListWidget* list = slave.LB_List_Devices;

    // Entries are gathered from the list, so the check runs against what the list shows now,
    // including earlier additions.
    if (sender == slave.Btn_Add_Dev) {
        const QString text = slave.E_Add_Dev->text();
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) {
            entries.append(list->item(i)->text());
        }
        switch (Check_Device_Add(entries, text)) {
        case Device_Add::Out_Of_Range:
            Message_Box::Error(this, m_texts[texts.range_message]);
            Show_Field(slave.E_Add_Dev);
            return;
        case Device_Add::Duplicate:
            Message_Box::Error(this, m_texts[texts.duplicate_message]);
            Show_Field(slave.E_Add_Dev);
            return;
        case Device_Add::Accepted:
            // The ID is stored as typed; its text, not its parsed value, is what gets saved.
            list->addItem(text);
            return;
        }
        return;
    }

    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // Only the first selected item is removed, and only after the user agrees. takeItem hands the
    // item back, so it is deleted here.
    QListWidgetItem* item = selected.first();
    if (Message_Box::Confirm(this, Device_Removal_Question(m_texts[texts.removal_question], item->text()))) {
        delete list->takeItem(list->row(item));
    }
}

void TFParGen::On_Change(QObject* sender)
{
    // Reordering is skipped while CP_Ethernet is still null.
    if (sender == CB_Device_Type_Type && CP_Ethernet) {
        Order_TAB_Panels();
        Move_GroupBoxs();
    }
}

void TFParGen::Order_TAB_Panels()
{
    Order_TAB_Panels_58302();
}

void TFParGen::Move_GroupBoxs()
{
    RePosition_Objects_58302();
}

void TFParGen::Order_TAB_Panels_58302()
{
    const QHash<ParGen_Panel, TCategoryPanel*> panels = {{ParGen_Panel::Device_Type, CP_Device_Type},
                                                         {ParGen_Panel::Slave1, m_slave1.CP},
                                                         {ParGen_Panel::Slave0, m_slave0.CP},
                                                         {ParGen_Panel::Master, CP_Master},
                                                         {ParGen_Panel::Ethernet, CP_Ethernet}};
    // Each panel is taken out and reinserted at its position, so after the loop the column holds
    // the panels in the order given.
    const QList<Panel_Place> order = Order_Panels_58302(Device_Type());
    QList<QWidget*> focus_chain;
    for (int i = 0; i < order.size(); ++i) {
        const Panel_Place& place = order.at(i);
        TCategoryPanel* panel = panels.value(place.panel);
        m_panel_column->removeWidget(panel);
        m_panel_column->insertWidget(i, panel);
        panel->setVisible(place.visible);
        panel->Set_Caption(Panel_Caption(place.number, m_texts[place.text_entry]));
        // Only direct children of a panel's content that accept Tab focus join the chain, panel by
        // panel in the new order; OK and Cancel close it.
        for (QWidget* child : panel->Content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->focusPolicy() & Qt::TabFocus) {
                focus_chain.append(child);
            }
        }
    }
    focus_chain.append(Btn_OK);
    focus_chain.append(Btn_Cancel);
    for (int i = 1; i < focus_chain.size(); ++i) {
        setTabOrder(focus_chain.at(i - 1), focus_chain.at(i));
    }
}

void TFParGen::RePosition_Object_Device_Type()
{
    // geometry().bottom() is the last pixel row of the control, hence the +1 before the margin.
    CP_Device_Type->Set_Content_Height(CB_Device_Type_Type->geometry().bottom() + 1 + kPanelBottomMargin);
}

void TFParGen::RePosition_Object_Slave(const Slave_Panel_Controls& slave)
{
    slave.CP->Set_Content_Height(slave.LB_List_Devices->geometry().bottom() + 1 + kPanelBottomMargin);
}

void TFParGen::RePosition_Object_Master()
{
    // Without the interface row every row below it moves up by one.
    int row = 0;
    // Rows are numbered afresh on every call, so hiding the interface row moves the baud rate into
    // row 0.
    const bool serial = Master_Serial_Row_Visible(Device_Type());
    L_Master_Serial->setVisible(serial);
    CB_Master_Serial->setVisible(serial);
    if (serial) {
        L_Master_Serial->move(kLabelX, Label_Top(row));
        CB_Master_Serial->move(kFieldX, Field_Top(row));
        ++row;
    }
    const QList<QPair<QLabel*, QWidget*>> rows = {{L_Master_Baudrate, CB_Master_Baudrate},
                                                  {L_Master_Parity, CB_Master_Parity},
                                                  {L_Master_StopBits, CB_Master_StopBits},
                                                  {L_Master_TimeOut, E_Master_TimeOut}};
    for (const auto& [label, field] : rows) {
        label->move(kLabelX, Label_Top(row));
        field->move(kFieldX, Field_Top(row));
        ++row;
    }
    // The panel ends at the time-out edit, which is always the last row.
    CP_Master->Set_Content_Height(E_Master_TimeOut->geometry().bottom() + 1 + kPanelBottomMargin);
}

void TFParGen::RePosition_Object_Ethernet()
{
    // These Ethernet controls are hidden on every layout pass, and the panel's height is taken
    // from the last gateway octet.
    for (QWidget* hidden : {static_cast<QWidget*>(L_Ethernet_TCP_Port), static_cast<QWidget*>(E_Ethernet_TCP_Port),
                            static_cast<QWidget*>(L_Ethernet_UDP_Port), static_cast<QWidget*>(E_Ethernet_UDP_Port),
                            static_cast<QWidget*>(CB_Ethernet_DNS)}) {
        hidden->hide();
    }
    for (QLineEdit* edit : E_Ethernet_DNS) {
        edit->hide();
    }
    for (QLabel* dot : L_Ethernet_DNS_Dot) {
        dot->hide();
    }
    CP_Ethernet->Set_Content_Height(E_Ethernet_GAT[3]->geometry().bottom() + 1 + kPanelBottomMargin);
}

void TFParGen::RePosition_Objects_58302()
{
    RePosition_Object_Device_Type();
    RePosition_Object_Slave(m_slave1);
    RePosition_Object_Slave(m_slave0);
    RePosition_Object_Master();
    RePosition_Object_Ethernet();
    // Callers run this after Order_TAB_Panels, so this line decides whether the Ethernet panel is
    // visible.
    CP_Ethernet->setVisible(Is_Ethernet_Variant(Device_Type()));
}

void TFParGen::Set_Lang()
{
    // The panel captions are not in the table: Order_TAB_Panels_58302 sets them at each showing.
    const TText_Table& texts = m_texts;
    Apply_Texts(this, Settings_Text::Set_Lang_Table, texts);
    // Only the shown words change: the lists keep their order, and the file keeps the index.
    const auto name_items = [&texts](QComboBox* combo, int first) {
        for (int i = 0; i < combo->count(); ++i) {
            combo->setItemText(i, texts[first + i]);
        }
    };
    name_items(CB_Device_Type_Type, Settings_Text::Device_Type_Item);
    for (QComboBox* parity : {m_slave1.CB_Parity, m_slave0.CB_Parity, CB_Master_Parity}) {
        name_items(parity, Settings_Text::Parity_Item);
    }
    for (QComboBox* stop_bits : {m_slave1.CB_StopBits, m_slave0.CB_StopBits, CB_Master_StopBits}) {
        name_items(stop_bits, Settings_Text::Stop_Bits_Item);
    }
}

bool TFParGen::Return_Pressed(QObject* watched)
{
    // Enter in a slave ID edit adds the ID instead of pressing OK.
    for (const Slave_Panel_Controls* slave : {&m_slave1, &m_slave0}) {
        if (watched == slave->E_Add_Dev) {
            slave->Btn_Add_Dev->click();
            return true;
        }
    }
    // Check boxes are left out, so Enter on one presses OK instead of toggling it.
    if (auto* button = qobject_cast<QAbstractButton*>(watched);
        button != nullptr && !qobject_cast<QCheckBox*>(watched)) {
        button->click();
        return true;
    }
    // Enter anywhere else presses OK, and the event is always consumed.
    Btn_OK->click();
    return true;
}

void TFParGen::KeyPress(QLineEdit* sender)
{
    // Chains are looked up by object name, so each edit needs the exact name used in the chains.
    const QString next_name = Dot_Key_Successor(sender->objectName());
    if (next_name.isEmpty()) {
        return;
    }
    auto* next = findChild<QLineEdit*>(next_name);
    // A hidden or disabled successor, such as a gateway octet while the gateway is off, leaves the
    // focus where it is.
    if (next && next->isVisible() && next->isEnabled()) {
        next->setFocus(Qt::TabFocusReason);
    }
}

bool TFParGen::FormMouseWheel(QWheelEvent* event)
{
    // Only wheel events over the scroll area are taken; the others go on to normal handling.
    const QPoint inside = CPG->mapFromGlobal(event->globalPosition().toPoint());
    if (!CPG->rect().contains(inside)) {
        return false;
    }
    // High-resolution wheels report parts of a notch; scroll once a whole notch has come together.
    m_wheel_rest += event->angleDelta().y();
    const int notches = m_wheel_rest / kNotch;
    m_wheel_rest -= notches * kNotch;
    const int lines = QApplication::wheelScrollLines();
    // With a line setting below 1 the rest is still kept and the event is still consumed.
    if (lines < 1) {
        return true;
    }
    QScrollBar* bar = CPG->verticalScrollBar();
    // A positive delta scrolls up by stepping the bar back.
    const auto action = notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int n = 0; n < std::abs(notches); ++n) {
        for (int i = 0; i < lines; ++i) {
            bar->triggerAction(action);
        }
    }
    return true;
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        // An open drop-down list is a window of its own and takes Enter itself.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget != nullptr
            && widget->window() == this) {
            return Return_Pressed(watched);
        }
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Only edits in m_dot_edits react to the dot, and the typed text is compared rather than
        // the key code.
        if (edit && m_dot_edits.contains(edit) && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".")) {
            KeyPress(edit);
            // An octet or ID field never takes the dot itself.
            return true;
        }
    }
    if (event->type() == QEvent::Wheel) {
        // An open drop-down list is a window of its own and scrolls itself.
        const auto* widget = qobject_cast<QWidget*>(watched);
        // When FormMouseWheel returns false, the event goes on to the dialog's default filtering.
        if (widget && widget->window() == this && FormMouseWheel(static_cast<QWheelEvent*>(event))) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
