// The communication settings dialog, driven through its named controls.
#include "FullDisk.h"
#include "common/ConfigurationWork.h"
#include "common/Look.h"
#include "common/MessageBox.h"
#include "language/ULanguage.h"
#include "settings/UParGen.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"
#include "support/RunContext.h"
#include "support/TestFiles.h"
#include "support/UpdateHolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace {

// Captions of the visible category panels, top to bottom.
QStringList Visible_Captions(TFParGen& dialog)
{
    // Activates the content layout first, so the panels' y positions reflect the latest show and
    // hide changes. Without this, a panel made visible a moment ago could still sit at its old
    // place and sort wrongly.
    Control<QScrollArea>(&dialog, "CPG")->widget()->layout()->activate();
    QList<TCategoryPanel*> panels;
    // isHidden checks only the panel's own hidden flag, so which panels count does not depend on
    // whether the dialog window itself is shown.
    for (TCategoryPanel* panel : dialog.findChildren<TCategoryPanel*>()) {
        if (!panel->isHidden()) {
            panels.append(panel);
        }
    }
    // findChildren returns creation order, not screen order. Sorting by y gives the top-to-bottom
    // order that the captions are compared in.
    std::sort(panels.begin(), panels.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QStringList captions;
    for (TCategoryPanel* panel : panels) {
        captions.append(panel->Caption());
    }
    return captions;
}

// Sends a wheel notch (or part of one) to target; true when some widget took the event.
bool Wheel(QWidget* target, int delta)
{
    // The event is placed at the target's centre in both local and global coordinates, with no
    // pixel delta. The angle delta is in eighths of a degree, so 120 is one standard notch,
    // negative values scroll down, and -60 is half a notch.
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once and passes an ignored wheel event on to the parents. The accepted
    // flag read afterwards therefore tells whether any widget up the chain took it.
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// Where every control of the category panels stands inside its panel, panel by panel in the
// order they were made, with each panel's content height: "E_Master_TimeOut 170,93 80x22"
// (captions and check boxes without their size).
QStringList Panel_Geometry(TFParGen& dialog)
{
    // The fixed name list sets the output order. Hidden panels are listed too, so the geometry of
    // controls a device type hides is still checked.
    QStringList placed;
    for (const char* name :
         {"CP_Device_Type", "CP_Slave1", "CP_Slave0", "CP_Master", "CP_Ethernet", "CP_Ethernet_Connection"}) {
        // Positions are taken relative to the panel's content widget, so where the panel sits in
        // the scroll area, or whether it is folded, does not change the lines.
        const QWidget* content = Control<TCategoryPanel>(&dialog, name)->Content();
        placed.append(QStringLiteral("%1 height %2").arg(QLatin1String(name)).arg(content->height()));
        // Only direct children are listed, so the inner parts of a combo box or line edit do not
        // appear. They come in the order the builder created them, which the expected lists
        // follow.
        for (const QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect place = child->geometry();
            QString line = QStringLiteral("%1 %2,%3").arg(child->objectName()).arg(place.x()).arg(place.y());
            // A caption's size follows its text and the system's font; a field's is fixed.
            if (!qobject_cast<const QLabel*>(child) && !qobject_cast<const QCheckBox*>(child)) {
                line += QStringLiteral(" %1x%2").arg(place.width()).arg(place.height());
            }
            placed.append(line);
        }
    }
    return placed;
}

// Presses the dialog's OK button once it is shown, and cancels a dialog that stays open.
void Confirm_When_Shown(TFParGen& dialog, const std::function<void()>& edit = {})
{
    // A zero-delay single shot runs once exec's event loop is running, after the dialog is shown.
    // With the dialog as context object, the call is dropped if the dialog is destroyed first.
    // edit is copied into the lambda because the caller's std::function may be gone by then.
    QTimer::singleShot(0, &dialog, [&dialog, edit] {
        if (edit) {
            edit();
        }
        Control<QPushButton>(&dialog, "Btn_OK")->click();
        // OK can leave the dialog open when a rule fails or a question is answered No. Cancel then
        // closes it, so exec returns instead of waiting for input that never comes.
        if (dialog.isVisible()) {
            Control<QPushButton>(&dialog, "Btn_Cancel")->click();
        }
    });
}

} // namespace

// init and cleanup surround each slot. Every test gets a fresh application state, the default
// texts, a new temporary ParGen.xml path and recorded message boxes. Tests reach the dialog's
// controls only by object name, then check the file bytes and the recorded boxes.
class Test_ParGen_Dialog : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so cleanup can decide, after the result is known, whether the directory is
    // removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;

    void Write_Type(int device_type)
    {
        // Starts from the missing-element defaults and changes only the device type, so the file
        // each test writes differs from the defaults in known ways.
        TParGen_Values values = ParGen_Defaults_For_Missing_Elements();
        values.Device_Type_Type = device_type;
        values.Port_1_Devices = {QStringLiteral("1")}; // nothing to ask about before saving
        // QVERIFY in a helper returns only from the helper on failure; the calling test carries on
        // with whatever file exists.
        QVERIFY(Write_File(m_file, ParGen_Xml_Bytes(values)));
    }

private slots:
    void init()
    {
        // The state is reset before the texts and the software code are set. ParGen_File is
        // pointed into the fresh directory before any dialog is built, so dialogs read and write
        // only the temporary file.
        Reset_App_State();
        Load_Default_Texts();
        App().SW_Code = QStringLiteral("SW58302");
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = m_dir->filePath(QStringLiteral("ParGen.xml"));
        App().ParGen_File = m_file;
        // From here on, boxes are recorded; tests read them with Recorded and supply answers ahead
        // of time with Queue_Answer.
        Message_Box::Start_Recording();
    }

    void cleanup()
    {
        Message_Box::Stop_Recording();
        // A failed test leaves its directory on disk so the written ParGen.xml can be looked at.
        // Otherwise resetting the pointer removes it.
        m_dir->setAutoRemove(!QTest::currentTestFailed());
        m_dir.reset();
    }

    void layout_by_device_type()
    {
        // The file is written after the dialog is built, which works because FormShow reads it.
        // Reusing one dialog for every type checks that a second FormShow rebuilds the layout
        // instead of keeping the previous type's.
        Run_ParGen_Dialog dialog;
        Write_Type(0);
        QVERIFY(dialog.FormShow());
        // show is needed because isVisible is false for every widget while its window is not
        // shown.
        dialog.show();
        QCOMPARE(Visible_Captions(dialog), (QStringList{"1. Device Type", "2. RS485 1 - Slave",
                                                        "3. RS485 0 / RS232 - Slave", "4. RS485 0 / RS232 - Master"}));
        QVERIFY(Control<QComboBox>(&dialog, "CB_Master_Serial")->isVisible());
        QVERIFY(!Control<TCategoryPanel>(&dialog, "CP_Ethernet")->isVisible());

        Write_Type(1);
        QVERIFY(dialog.FormShow());
        QCOMPARE(Visible_Captions(dialog),
                 (QStringList{"1. Device Type", "2. RS485 1 - Slave", "3. RS485 0 / RS232 - Slave",
                              "4. RS485 0 / RS232 - Master", "5. Ethernet"}));
        for (const char* shown : {"E_Ethernet_IP1", "E_Ethernet_SM4", "E_Ethernet_GAT4", "CB_Ethernet_En_GAT"}) {
            QVERIFY2(dialog.findChild<QWidget*>(shown)->isVisible(), shown);
        }
        for (const char* hidden : {"CB_Ethernet_DNS", "E_Ethernet_DNS1", "E_Ethernet_DNS4", "E_Ethernet_TCP_Port",
                                   "L_Ethernet_UDP_Port", "E_EthConn_Device_Name", "CP_Ethernet_Connection"}) {
            QVERIFY2(!dialog.findChild<QWidget*>(hidden)->isVisible(), hidden);
        }
        // Kept so type 2, which drops the master's serial row, can be compared against it.
        const int master_height_type_1 = Control<TCategoryPanel>(&dialog, "CP_Master")->sizeHint().height();
        const int ethernet_bottom = Control<TCategoryPanel>(&dialog, "CP_Ethernet")->Content()->height();
        // bottom() is the last pixel row, so adding 1 gives the field's lower edge and 12 is the
        // margin below it. With GAT4 at y 65 and 22 high, bottom is 86 and the content is 99 high,
        // as the geometry table lists.
        QCOMPARE(ethernet_bottom, Control<QLineEdit>(&dialog, "E_Ethernet_GAT4")->geometry().bottom() + 1 + 12);

        Write_Type(2);
        QVERIFY(dialog.FormShow());
        QCOMPARE(Visible_Captions(dialog), (QStringList{"1. Device Type", "2. RS485 0 - Master", "3. RS485 1 - Slave",
                                                        "4. RS485 2 - Slave", "5. Ethernet"}));
        QVERIFY(!Control<QComboBox>(&dialog, "CB_Master_Serial")->isVisible());
        QVERIFY(!Control<QLabel>(&dialog, "L_Master_Serial")->isVisible());
        // One row is 28 pixels. The master panel goes from 155 to 127 high when its serial row is
        // hidden.
        QCOMPARE(Control<TCategoryPanel>(&dialog, "CP_Master")->sizeHint().height(), master_height_type_1 - 28);
        // The panel captioned "3. RS485 1 - Slave" holds the slave port 0 controls.
        QVERIFY(Control<TCategoryPanel>(&dialog, "CP_Slave0")
                    ->isAncestorOf(Control<QComboBox>(&dialog, "CB_Slave0_Baudrate")));
        QCOMPARE(Control<TCategoryPanel>(&dialog, "CP_Slave0")->Caption(), QStringLiteral("3. RS485 1 - Slave"));

        // A type outside the list is laid out as the device without Ethernet.
        for (const int outside : {3, -1}) {
            Write_Type(outside);
            // Both 3 and -1 fall back to the same four panels as type 0, including the master's
            // serial row.
            QVERIFY(dialog.FormShow());
            QCOMPARE(Visible_Captions(dialog),
                     (QStringList{"1. Device Type", "2. RS485 1 - Slave", "3. RS485 0 / RS232 - Slave",
                                  "4. RS485 0 / RS232 - Master"}));
            QVERIFY(Control<QComboBox>(&dialog, "CB_Master_Serial")->isVisible());
        }
    }

    void switching_the_type_relays_at_once()
    {
        Run_ParGen_Dialog dialog;
        QVERIFY(dialog.FormShow()); // no file: type 1
        dialog.show();
        // Index 1 confirms that, with no file, the dialog starts as type 1.
        QCOMPARE(Control<QComboBox>(&dialog, "CB_Device_Type_Type")->currentIndex(), 1);
        const QStringList type_1 = Visible_Captions(dialog);
        // Recorded so that switching to type 2 and back can be checked to return the label to the
        // same place.
        const QPoint baud_at = Control<QLabel>(&dialog, "L_Master_Baudrate")->pos();

        // Changing the index relays the panels out at once, without FormShow or OK.
        Control<QComboBox>(&dialog, "CB_Device_Type_Type")->setCurrentIndex(2);
        QCOMPARE(Visible_Captions(dialog).at(1), QStringLiteral("2. RS485 0 - Master"));
        QVERIFY(!Control<QComboBox>(&dialog, "CB_Master_Serial")->isVisible());
        // With the serial row hidden, the baud label takes the first row's y of 12.
        QCOMPARE(Control<QLabel>(&dialog, "L_Master_Baudrate")->y(), 12);

        Control<QComboBox>(&dialog, "CB_Device_Type_Type")->setCurrentIndex(1);
        QCOMPARE(Visible_Captions(dialog), type_1);
        QVERIFY(Control<QComboBox>(&dialog, "CB_Master_Serial")->isVisible());
        // Combo boxes sit 3 pixels above their labels: the first row's combo is at 9 and its label
        // at 12. The baud pair keeps the same offset.
        QCOMPARE(Control<QComboBox>(&dialog, "CB_Master_Serial")->y(), 9);
        QCOMPARE(Control<QLabel>(&dialog, "L_Master_Serial")->y(), 12);
        QCOMPARE(Control<QLabel>(&dialog, "L_Master_Baudrate")->pos(), baud_at);
        QCOMPARE(Control<QComboBox>(&dialog, "CB_Master_Baudrate")->y(), baud_at.y() - 3);

        Control<QComboBox>(&dialog, "CB_Device_Type_Type")->setCurrentIndex(0);
        QVERIFY(!Control<TCategoryPanel>(&dialog, "CP_Ethernet")->isVisible());

        // The chevron folds a panel away and back; the order stays.
        auto* chevron = dialog.findChild<QToolButton*>(QStringLiteral("CP_Slave1_Chevron"));
        QVERIFY(chevron);
        const QStringList type_0 = Visible_Captions(dialog);
        // Folding hides the content and shrinks the panel to its header height. The panel stays in
        // the visible list, so the captions keep their order.
        chevron->click();
        QVERIFY(!Control<QComboBox>(&dialog, "CB_Slave1_Baudrate")->isVisible());
        QCOMPARE(Control<TCategoryPanel>(&dialog, "CP_Slave1")->sizeHint().height(), TCategoryPanel::kHeaderHeight);
        QCOMPARE(Visible_Captions(dialog), type_0);
        chevron->click();
        QVERIFY(Control<QComboBox>(&dialog, "CB_Slave1_Baudrate")->isVisible());
    }

    // The panels' controls keep their pixels: a builder that places one a pixel off is caught
    // here, not only in the pictures.
    void every_control_stands_where_it_did_data()
    {
        // Each row gives a device type and the full expected output of Panel_Geometry for it.
        QTest::addColumn<int>("device_type");
        QTest::addColumn<QStringList>("placed");
        // Types 0 and 1 place every control alike (visibility aside).
        const QStringList type_0_1 = {
            "CP_Device_Type height 43",
            "L_Device_Type_Type 12,12",
            "CB_Device_Type_Type 170,9 250x22",
            "CP_Slave1 height 239",
            "L_Slave1_Baudrate 12,12",
            "CB_Slave1_Baudrate 170,9 250x22",
            "L_Slave1_Parity 12,40",
            "CB_Slave1_Parity 170,37 250x22",
            "L_Slave1_StopBits 12,68",
            "CB_Slave1_StopBits 170,65 250x22",
            "L_Slave1_List_Devices 12,96",
            "LB_Slave1_List_Devices 170,93 120x134",
            "L_Slave1_Add_Dev 12,118",
            "E_Slave1_Add_Dev 12,138 42x22",
            "Btn_Slave1_Add_Dev 58,136 108x30",
            "L_Slave1_Remove_Dev 12,174",
            "Btn_Slave1_Remove_Dev 12,192 110x30",
            "CP_Slave0 height 239",
            "L_Slave0_Baudrate 12,12",
            "CB_Slave0_Baudrate 170,9 250x22",
            "L_Slave0_Parity 12,40",
            "CB_Slave0_Parity 170,37 250x22",
            "L_Slave0_StopBits 12,68",
            "CB_Slave0_StopBits 170,65 250x22",
            "L_Slave0_List_Devices 12,96",
            "LB_Slave0_List_Devices 170,93 120x134",
            "L_Slave0_Add_Dev 12,118",
            "E_Slave0_Add_Dev 12,138 42x22",
            "Btn_Slave0_Add_Dev 58,136 108x30",
            "L_Slave0_Remove_Dev 12,174",
            "Btn_Slave0_Remove_Dev 12,192 110x30",
            "CP_Master height 155",
            "L_Master_Serial 12,12",
            "CB_Master_Serial 170,9 250x22",
            "L_Master_Baudrate 12,40",
            "CB_Master_Baudrate 170,37 250x22",
            "L_Master_Parity 12,68",
            "CB_Master_Parity 170,65 250x22",
            "L_Master_StopBits 12,96",
            "CB_Master_StopBits 170,93 250x22",
            "L_Master_TimeOut 12,124",
            "E_Master_TimeOut 170,121 80x22",
            "CP_Ethernet height 99",
            "L_Ethernet_IP 12,12",
            "E_Ethernet_IP1 170,9 40x22",
            "L_Ethernet_IP_Dot1 210,9",
            "E_Ethernet_IP2 222,9 40x22",
            "L_Ethernet_IP_Dot2 262,9",
            "E_Ethernet_IP3 274,9 40x22",
            "L_Ethernet_IP_Dot3 314,9",
            "E_Ethernet_IP4 326,9 40x22",
            "L_Ethernet_SM 12,40",
            "E_Ethernet_SM1 170,37 40x22",
            "L_Ethernet_SM_Dot1 210,37",
            "E_Ethernet_SM2 222,37 40x22",
            "L_Ethernet_SM_Dot2 262,37",
            "E_Ethernet_SM3 274,37 40x22",
            "L_Ethernet_SM_Dot3 314,37",
            "E_Ethernet_SM4 326,37 40x22",
            "CB_Ethernet_En_GAT 12,66",
            "E_Ethernet_GAT1 170,65 40x22",
            "L_Ethernet_GAT_Dot1 210,65",
            "E_Ethernet_GAT2 222,65 40x22",
            "L_Ethernet_GAT_Dot2 262,65",
            "E_Ethernet_GAT3 274,65 40x22",
            "L_Ethernet_GAT_Dot3 314,65",
            "E_Ethernet_GAT4 326,65 40x22",
            "CB_Ethernet_DNS 12,94",
            "E_Ethernet_DNS1 170,93 40x22",
            "L_Ethernet_DNS_Dot1 210,93",
            "E_Ethernet_DNS2 222,93 40x22",
            "L_Ethernet_DNS_Dot2 262,93",
            "E_Ethernet_DNS3 274,93 40x22",
            "L_Ethernet_DNS_Dot3 314,93",
            "E_Ethernet_DNS4 326,93 40x22",
            "L_Ethernet_TCP_Port 12,124",
            "E_Ethernet_TCP_Port 170,121 80x22",
            "L_Ethernet_UDP_Port 12,152",
            "E_Ethernet_UDP_Port 170,149 80x22",
            "CP_Ethernet_Connection height 183",
            "L_EthConn_Device_Name 12,12",
            "E_EthConn_Device_Name 170,9 250x22",
            "CB_EthConn_En_DHCP_Cable 12,40",
            "CB_EthConn_En_DHCP_WiFi 12,68",
            "CB_EthConn_Enable_DNS 12,96",
            "L_EthConn_Primary_DNS 12,124",
            "E_EthConn_Pri_DNS_IP1 170,121 40x22",
            "L_EthConn_Pri_DNS_IP_Dot1 210,121",
            "E_EthConn_Pri_DNS_IP2 222,121 40x22",
            "L_EthConn_Pri_DNS_IP_Dot2 262,121",
            "E_EthConn_Pri_DNS_IP3 274,121 40x22",
            "L_EthConn_Pri_DNS_IP_Dot3 314,121",
            "E_EthConn_Pri_DNS_IP4 326,121 40x22",
            "L_EthConn_Secondary_DNS 12,152",
            "E_EthConn_Sec_DNS_IP1 170,149 40x22",
            "L_EthConn_Sec_DNS_IP_Dot1 210,149",
            "E_EthConn_Sec_DNS_IP2 222,149 40x22",
            "L_EthConn_Sec_DNS_IP_Dot2 262,149",
            "E_EthConn_Sec_DNS_IP3 274,149 40x22",
            "L_EthConn_Sec_DNS_IP_Dot3 314,149",
            "E_EthConn_Sec_DNS_IP4 326,149 40x22",
        };
        // Type 2 has no RS232/RS485 row: the master's other rows move up by one.
        QStringList type_2 = type_0_1;
        // Replaces the entry whose first word, the object name, matches the given line, so the
        // replacement keeps its place in the list. A name that is not in the list changes nothing.
        const auto moved = [&type_2](const QString& line) {
            for (QString& entry : type_2) {
                if (entry.section(u' ', 0, 0) == line.section(u' ', 0, 0)) {
                    entry = line;
                }
            }
        };
        // Every master row below the serial one moves up by 28. For example, the timeout field
        // goes from y 121 to 93, and the panel from 155 to 127 high.
        moved("CP_Master height 127");
        moved("L_Master_Baudrate 12,12");
        moved("CB_Master_Baudrate 170,9 250x22");
        moved("L_Master_Parity 12,40");
        moved("CB_Master_Parity 170,37 250x22");
        moved("L_Master_StopBits 12,68");
        moved("CB_Master_StopBits 170,65 250x22");
        moved("L_Master_TimeOut 12,96");
        moved("E_Master_TimeOut 170,93 80x22");
        // Types 0 and 1 share one list, because visibility is not part of the lines.
        QTest::newRow("type 0") << 0 << type_0_1;
        QTest::newRow("type 1") << 1 << type_0_1;
        QTest::newRow("type 2") << 2 << type_2;
    }

    void every_control_stands_where_it_did()
    {
        QFETCH(int, device_type);
        QFETCH(QStringList, placed);
        // The file is written before the dialog is built, and FormShow reads it.
        Write_Type(device_type);
        Run_ParGen_Dialog dialog;
        QVERIFY(dialog.FormShow());
        // show lets the layouts run, so the geometry is the real placement rather than sizes from
        // before the first showing.
        dialog.show();
        QCOMPARE(Panel_Geometry(dialog), placed);
    }

    void window_keeps_its_width()
    {
        Run_ParGen_Dialog dialog;
        // The size is checked before show, as the dialog sets it at construction.
        QCOMPARE(dialog.size(), QSize(460, 700));
        QCOMPARE(Control<QWidget>(&dialog, "P_Title")->height(), Look::Title_Strip_Height);
        dialog.show();
        // The width stays at 460 in both directions while the height follows the request: 640x800
        // gives 460x800, and 300x500 gives 460x500.
        dialog.resize(640, 800);
        QCOMPARE(dialog.size(), QSize(460, 800));
        dialog.resize(300, 500);
        QCOMPARE(dialog.size(), QSize(460, 500));
    }

    void set_lang_and_captions()
    {
        Run_ParGen_Dialog dialog;
        // These English texts come from the default table loaded in init.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Communication"));
        QCOMPARE(Control<QLabel>(&dialog, "L_SW_Code")->text(), QStringLiteral("SW58302"));
        QCOMPARE(Control<QLabel>(&dialog, "L_SW_Desc")->text(), QStringLiteral("Set Communication Setting"));
        QCOMPARE(Control<TCategoryPanel>(&dialog, "CP_Ethernet_Connection")->Caption(),
                 QStringLiteral("Ethernet Connection"));

        // Entries 400 to 524, 125 in all, each get their own number as text. Any caption or hint
        // taken from them then starts with '#' and shows which entry it came from.
        for (int entry = 400; entry <= 524; ++entry) {
            Text_Table().Replace(entry, QStringLiteral("#%1").arg(entry));
        }
        dialog.Set_Lang();
        // Count every caption and hint that now comes from the replaced entries.
        int assigned = dialog.windowTitle().startsWith(u'#') ? 1 : 0;
        for (QWidget* control : dialog.findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(control);
            const auto* button = qobject_cast<QAbstractButton*>(control);
            // Only labels and buttons, which include check boxes and tool buttons, have captions
            // here. Other widgets add only their tool tip.
            const QString caption = label ? label->text() : button ? button->text() : QString();
            assigned += caption.startsWith(u'#') ? 1 : 0;
            assigned += control->toolTip().startsWith(u'#') ? 1 : 0;
        }
        // 86 is the number of texts taken from these entries. A control that stops taking its text
        // from this range, or starts taking one, changes the count.
        QCOMPARE(assigned, 86);
        QCOMPARE(Control<QPushButton>(&dialog, "Btn_Slave0_Remove_Dev")->toolTip(), QStringLiteral("#435"));
        QCOMPARE(Control<QLineEdit>(&dialog, "E_EthConn_Sec_DNS_IP4")->toolTip(), QStringLiteral("#491"));
        // Panel captions follow the language at the next showing only.
        QCOMPARE(Control<TCategoryPanel>(&dialog, "CP_Slave1")->Caption(), QStringLiteral("2. RS485 1 - Slave"));
        QVERIFY(dialog.FormShow());
        // FormShow rebuilds the panel captions: the number prefix stays and entry 406 supplies the
        // rest. The Ethernet connection caption is not taken from these entries, so it stays in
        // English.
        QCOMPARE(Control<TCategoryPanel>(&dialog, "CP_Slave1")->Caption(), QStringLiteral("2. #406"));
        QCOMPARE(Control<TCategoryPanel>(&dialog, "CP_Ethernet_Connection")->Caption(),
                 QStringLiteral("Ethernet Connection"));
    }

    void typing_and_confirming_writes_the_file()
    {
        Run_ParGen_Dialog dialog;
        // Key clicks go to the focus widget, which needs an active window. That is why this waits
        // for activation before any typing.
        Confirm_When_Shown(dialog, [&dialog] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            // selectAll followed by typing replaces the whole text, so the field ends as exactly
            // "0500".
            Control<QLineEdit>(&dialog, "E_Master_TimeOut")->selectAll();
            QTest::keyClicks(Control<QLineEdit>(&dialog, "E_Master_TimeOut"), QStringLiteral("0500"));
            Control<QLineEdit>(&dialog, "E_Ethernet_IP1")->clear();
            Control<QLineEdit>(&dialog, "E_Ethernet_IP1")->setFocus();
            // "10.1.2" typed as the user would: the dot moves on to the next octet.
            for (const QChar c : QStringLiteral("10.1.2")) {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            }
            // The check box is clicked before the gateway octets are typed. The expected values
            // have Ethernet_EN_GAT set.
            Control<QCheckBox>(&dialog, "CB_Ethernet_En_GAT")->click();
            Control<QLineEdit>(&dialog, "E_Ethernet_GAT1")->clear();
            Control<QLineEdit>(&dialog, "E_Ethernet_GAT1")->setFocus();
            for (const QChar c : QStringLiteral("10.1.2")) {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            }
            Control<QComboBox>(&dialog, "CB_Slave1_Parity")->setCurrentIndex(1);
            Control<QLineEdit>(&dialog, "E_Slave0_Add_Dev")->selectAll();
            // "0.07" typed into the device ID field is saved as "007". The dot is dropped and the
            // leading zeros are kept.
            QTest::keyClicks(Control<QLineEdit>(&dialog, "E_Slave0_Add_Dev"), QStringLiteral("0.07"));
            Control<QPushButton>(&dialog, "Btn_Slave0_Add_Dev")->click();
            Control<QLineEdit>(&dialog, "E_Slave0_Add_Dev")->setText(QStringLiteral("250"));
            Control<QPushButton>(&dialog, "Btn_Slave0_Add_Dev")->click();
        });
        // No box at all: the edited values break no rule and raise no question.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(Message_Box::Recorded().isEmpty());

        // Starts from the no-file defaults and changes only the edited fields. The fourth IP and
        // gateway octets keep their defaults, 10 and 1, because typing stopped after three octets.
        // Comparing whole bytes also checks that nothing else changed or moved.
        TParGen_Values expected = ParGen_Defaults_Without_File();
        expected.Port_Master_TO = QStringLiteral("0500");
        expected.Ethernet_IP = {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10")};
        expected.Ethernet_EN_GAT = true;
        expected.Ethernet_GAT = {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")};
        expected.Port_1_Par = 1;
        expected.Port_0_Devices = {QStringLiteral("007"), QStringLiteral("250")};
        QCOMPARE(Read_File(m_file), ParGen_Xml_Bytes(expected));
    }

    void confirming_the_defaults_writes_them_data()
    {
        QTest::addColumn<QByteArray>("stored"); // ParGen.xml before, empty for none
        QTest::addColumn<QByteArray>("written");
        // Every value written out by hand: the two default sets differ in the device type only.
        const auto document = [](char device_type) {
            // The type is appended as a single char, so only one-digit types fit in this helper.
            // The rest fixes the element order and the trailing comment byte for byte.
            return QByteArray("<Par_Gen><Device_Type_Type>") + device_type
                   + "</Device_Type_Type><Port_1_Baud>7</Port_1_Baud><Port_1_Par>0</Port_1_Par>"
                     "<Port_1_StopBits>0</Port_1_StopBits><Port_1_Devices/><Port_0_Baud>7</Port_0_Baud>"
                     "<Port_0_Par>0</Port_0_Par><Port_0_StopBits>0</Port_0_StopBits><Port_0_Devices/>"
                     "<Port_Master_Serial>0</Port_Master_Serial><Port_Master_Baud>7</Port_Master_Baud>"
                     "<Port_Master_Par>0</Port_Master_Par><Port_Master_StopBits>0</Port_Master_StopBits>"
                     "<Port_Master_TO>1000</Port_Master_TO><Ethernet_IP1>192</Ethernet_IP1>"
                     "<Ethernet_IP2>168</Ethernet_IP2><Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>10</Ethernet_IP4>"
                     "<Ethernet_SM1>255</Ethernet_SM1><Ethernet_SM2>255</Ethernet_SM2><Ethernet_SM3>255</Ethernet_SM3>"
                     "<Ethernet_SM4>0</Ethernet_SM4><Ethernet_GAT1>192</Ethernet_GAT1><Ethernet_GAT2>168</"
                     "Ethernet_GAT2>"
                     "<Ethernet_GAT3>0</Ethernet_GAT3><Ethernet_GAT4>1</Ethernet_GAT4>"
                     "<Ethernet_EN_GAT>0</Ethernet_EN_GAT></Par_Gen><!--SW_VERSION = 2.100-->";
        };
        // With no file the default type is 1. A file that exists but lacks the type, or holds a
        // type that cannot be read, gives 0.
        QTest::newRow("no file: type 1") << QByteArray() << document('1');
        QTest::newRow("every element missing: type 0") << QByteArray("<Par_Gen/>") << document('0');
        QTest::newRow("device type unreadable: type 0")
            << QByteArray("<Par_Gen><Device_Type_Type>two</Device_Type_Type></Par_Gen>") << document('0');
    }

    void confirming_the_defaults_writes_them()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        // An empty row means no file, so the dialog starts from its no-file defaults.
        if (!stored.isEmpty()) {
            QVERIFY(Write_File(m_file, stored));
        }
        Run_ParGen_Dialog dialog;
        // The defaults have no device ID: saved once the user says so.
        Message_Box::Queue_Answer(true);
        Confirm_When_Shown(dialog);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // Exactly one Confirm box, which the queued Yes answers, and then the file is written.
        QCOMPARE(Message_Box::Recorded().size(), 1);
        QCOMPARE(Message_Box::Recorded().at(0).kind, Message_Box::Kind::Confirm);
        QCOMPARE(Read_File(m_file), written);
    }

    void a_device_without_ethernet_keeps_its_octets()
    {
        // Octets unlike every default; the Ethernet panel is hidden for this device type.
        const QByteArray stored =
            "<Par_Gen><Device_Type_Type>0</Device_Type_Type><Port_1_Baud>3</Port_1_Baud><Port_1_Par>1</Port_1_Par>"
            "<Port_1_StopBits>1</Port_1_StopBits><Port_1_Devices><Device>4</Device></Port_1_Devices>"
            "<Port_0_Baud>5</Port_0_Baud><Port_0_Par>2</Port_0_Par><Port_0_StopBits>0</Port_0_StopBits>"
            "<Port_0_Devices/><Port_Master_Serial>1</Port_Master_Serial><Port_Master_Baud>2</Port_Master_Baud>"
            "<Port_Master_Par>1</Port_Master_Par><Port_Master_StopBits>0</Port_Master_StopBits>"
            "<Port_Master_TO>250</Port_Master_TO><Ethernet_IP1>10</Ethernet_IP1><Ethernet_IP2>20</Ethernet_IP2>"
            "<Ethernet_IP3>30</Ethernet_IP3><Ethernet_IP4>40</Ethernet_IP4><Ethernet_SM1>255</Ethernet_SM1>"
            "<Ethernet_SM2>255</Ethernet_SM2><Ethernet_SM3>0</Ethernet_SM3><Ethernet_SM4>0</Ethernet_SM4>"
            "<Ethernet_GAT1>10</Ethernet_GAT1><Ethernet_GAT2>20</Ethernet_GAT2><Ethernet_GAT3>30</Ethernet_GAT3>"
            "<Ethernet_GAT4>254</Ethernet_GAT4><Ethernet_EN_GAT>1</Ethernet_EN_GAT></Par_Gen>"
            "<!--SW_VERSION = 2.100-->";
        // Type 0 hides the Ethernet panel. The stored octets, unlike every default, must still
        // come back unchanged, down to the trailing comment.
        QVERIFY(Write_File(m_file, stored));
        Run_ParGen_Dialog dialog;
        bool ethernet_hidden = false;
        // Visibility is read while the dialog is shown, because after exec returns the dialog is
        // hidden and every child reports not visible.
        Confirm_When_Shown(dialog,
                           [&] { ethernet_hidden = !Control<TCategoryPanel>(&dialog, "CP_Ethernet")->isVisible(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(ethernet_hidden);
        QVERIFY(Message_Box::Recorded().isEmpty());
        QCOMPARE(Read_File(m_file), stored);
    }

    void dot_key_moves_only_to_a_field_that_can_take_focus()
    {
        Run_ParGen_Dialog dialog;
        QVERIFY(dialog.FormShow());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Control<QCheckBox>(&dialog, "CB_Ethernet_En_GAT")->setChecked(true);
        // GAT4 is the last gateway field, and the next octet fields are the DNS ones, which this
        // type hides.
        Control<QLineEdit>(&dialog, "E_Ethernet_GAT4")->setFocus();
        Control<QLineEdit>(&dialog, "E_Ethernet_GAT4")->setText(QStringLiteral("1"));
        QTest::keyClick(Control<QLineEdit>(&dialog, "E_Ethernet_GAT4"), '.');
        // The DNS fields are hidden: the dot is dropped and the focus stays.
        QCOMPARE(Control<QLineEdit>(&dialog, "E_Ethernet_GAT4")->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>(&dialog, "E_Ethernet_GAT4"));
        Control<QLineEdit>(&dialog, "E_Master_TimeOut")->setFocus();
        // In the timeout field the dot is kept as an ordinary character, so the default 1000
        // becomes "1000.". The field does not treat it as a move.
        QTest::keyClicks(Control<QLineEdit>(&dialog, "E_Master_TimeOut"), QStringLiteral("."));
        QCOMPARE(Control<QLineEdit>(&dialog, "E_Master_TimeOut")->text(), QStringLiteral("1000."));
        // Nothing was confirmed, so the dialog is still up and no file exists yet.
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(m_file));
    }

    // An update of this configuration runs (here or in another process): what it sends must not
    // change under it. OK says which update holds it and keeps the dialog open with the values.
    void ok_waits_for_the_update_of_the_configuration()
    {
        Write_Type(0);
        const QByteArray before = Read_File(m_file);
        // The configuration's work lock is taken in the temporary directory, as an update would
        // take it, before the dialog is built.
        Work_Lock update(Configuration_Work_Lock_Path(m_dir->path()));
        QCOMPARE(update.Take(Plant_South_Update()), Work_Lock::Outcome::Taken);
        Run_ParGen_Dialog dialog;
        bool stayed_open = false;
        // Everything runs inside exec. The first OK is refused while the lock is held and the file
        // stays as it was. Release then lets the second OK save and close.
        QTimer::singleShot(0, &dialog, [&] {
            Control<QComboBox>(&dialog, "CB_Slave1_Parity")->setCurrentIndex(1);
            Control<QPushButton>(&dialog, "Btn_OK")->click();
            stayed_open = dialog.isVisible();
            // A failing QCOMPARE here returns only from the lambda, not from the test.
            QCOMPARE(Read_File(m_file), before);
            // Once the update has ended, the same OK saves what was typed.
            update.Release();
            Control<QPushButton>(&dialog, "Btn_OK")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(stayed_open);
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        // Only one Error box: the second OK saves without any message. The text names the lock
        // holder as Plant_South_Update describes it.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).kind, Message_Box::Kind::Error);
        QCOMPARE(shown.at(0).text, QStringLiteral("This configuration is in use: update Plant South, Serial COM9, "
                                                  "2026-12-13 10:00:00. Nothing was changed; try again when that "
                                                  "has ended."));
        QVERIFY(Read_File(m_file) != before);
    }

    void a_failed_rule_keeps_the_dialog_open()
    {
        Run_ParGen_Dialog dialog;
        bool stayed_open = false;
        QTimer::singleShot(0, &dialog, [&] {
            // The first OK shows entry 492 only, so a single failed rule is reported per OK. After
            // the stop bits are reset, the second OK still fails and shows entry 497, and no file
            // is written.
            Control<QComboBox>(&dialog, "CB_Slave1_Parity")->setCurrentIndex(2);
            Control<QComboBox>(&dialog, "CB_Slave1_StopBits")->setCurrentIndex(1);
            Control<QLineEdit>(&dialog, "E_Master_TimeOut")->setText(QStringLiteral("70000"));
            Control<QPushButton>(&dialog, "Btn_OK")->click();
            Control<QComboBox>(&dialog, "CB_Slave1_StopBits")->setCurrentIndex(0);
            Control<QPushButton>(&dialog, "Btn_OK")->click();
            stayed_open = dialog.isVisible();
            Control<QPushButton>(&dialog, "Btn_Cancel")->click();
        });
        // Cancel after two refused OKs gives Rejected.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(stayed_open);
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).kind, Message_Box::Kind::Error);
        QCOMPARE(shown.at(0).text, Text_Table()[492]);
        QCOMPARE(shown.at(1).text, Text_Table()[497]);
        QVERIFY(!QFile::exists(m_file));
    }

    void questionable_settings_are_saved_only_on_yes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes saves") << true;
        QTest::newRow("No keeps the dialog open") << false;
    }

    // Settings that keep every rule but look wrong: one question lists every finding.
    void questionable_settings_are_saved_only_on_yes()
    {
        QFETCH(bool, yes);
        Write_Type(1); // 192.168.0.10/24, device ID 1 on slave port 1
        const QByteArray before = Read_File(m_file);
        Run_ParGen_Dialog dialog;
        bool stayed_open = false;
        QTimer::singleShot(0, &dialog, [&] {
            Control<QLineEdit>(&dialog, "E_Ethernet_IP4")->setText(QStringLiteral("255"));
            Control<QCheckBox>(&dialog, "CB_Ethernet_En_GAT")->click();
            Control<QLineEdit>(&dialog, "E_Ethernet_GAT1")->setText(QStringLiteral("10"));
            Control<QLineEdit>(&dialog, "E_Slave0_Add_Dev")->setText(QStringLiteral("1"));
            Control<QPushButton>(&dialog, "Btn_Slave0_Add_Dev")->click();
            // The answer is queued only before OK. Adding ID 1 to the second port shows no box, so
            // it uses no answer.
            Message_Box::Queue_Answer(yes);
            Control<QPushButton>(&dialog, "Btn_OK")->click();
            stayed_open = dialog.isVisible();
            if (stayed_open) {
                Control<QPushButton>(&dialog, "Btn_Cancel")->click();
            }
        });
        QCOMPARE(dialog.exec(), int(yes ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(stayed_open, !yes);
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).kind, Message_Box::Kind::Confirm);
        // Every finding is in one box, each on a bullet line, in the order address, gateway,
        // device IDs.
        QCOMPARE(shown.at(0).text,
                 QStringLiteral("These settings are accepted, but they look wrong:\n\n"
                                "\u2022 The IP address 192.168.0.255 is the broadcast address of its subnet "
                                "192.168.0.0/24.\n"
                                "\u2022 The gateway 10.168.0.1 lies outside the device's subnet 192.168.0.0/24.\n"
                                "\u2022 These device IDs are in the lists of both slave ports: 1.\n\n"
                                "Save anyway?"));
        if (!yes) {
            QCOMPARE(Read_File(m_file), before);
            return;
        }
        TParGen_Values expected;
        // On Yes, the file is read back through the reader and only the edited fields are checked,
        // not the whole bytes.
        QVERIFY(Read_ParGen_File(m_file, expected).ok());
        QCOMPARE(expected.Ethernet_IP[3], QStringLiteral("255"));
        QCOMPARE(expected.Ethernet_GAT[0], QStringLiteral("10"));
        QVERIFY(expected.Ethernet_EN_GAT);
        QCOMPARE(expected.Port_0_Devices, QStringList{QStringLiteral("1")});
    }

    // The real box, in a shipped translation: No is its default button, so Enter saves nothing.
    void the_question_defaults_to_no()
    {
        Load_Language_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/Deutsch.lng"));
        Write_Type(2);
        const QByteArray before = Read_File(m_file);
        // Recording stops so that a real QMessageBox opens. The When_Modal callback receives it as
        // the modal widget.
        Message_Box::Stop_Recording();
        Run_ParGen_Dialog dialog;
        QString text;
        bool no_is_default = false;
        bool stayed_open = false;
        QTimer::singleShot(0, &dialog, [&] {
            // 127 as the first octet makes the address a loopback one, the only finding here, and
            // the text shows it in the loaded translation.
            Control<QLineEdit>(&dialog, "E_Ethernet_IP1")->setText(QStringLiteral("127"));
            When_Modal([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                text = box->text();
                no_is_default = box->defaultButton() == box->button(QMessageBox::No);
                // Return presses the box's default button. Because that is No, the dialog must
                // stay open and the file keep its bytes.
                QTest::keyClick(box, Qt::Key_Return);
            });
            Control<QPushButton>(&dialog, "Btn_OK")->click();
            stayed_open = dialog.isVisible();
            // reject closes the dialog so exec returns. Its result is not checked here.
            dialog.reject();
        });
        dialog.exec();
        QVERIFY(no_is_default);
        QVERIFY(stayed_open);
        QCOMPARE(text, QString::fromUtf8("Diese Einstellungen sind zulässig, sehen aber falsch aus:\n\n"
                                         "\u2022 Die IP-Adresse 127.168.0.10 ist eine Loopback-Adresse: Das Gerät "
                                         "würde nur sich selbst erreichen.\n\n"
                                         "Trotzdem speichern?"));
        QCOMPARE(Read_File(m_file), before);
    }

    void cancel_writes_nothing_and_the_next_showing_reloads()
    {
        Write_Type(2);
        const QByteArray before = Read_File(m_file);
        Run_ParGen_Dialog dialog;
        QTimer::singleShot(0, &dialog, [&dialog] {
            // Both edits differ from the file: type 0 instead of 2, and timeout 5 instead of 1000.
            Control<QComboBox>(&dialog, "CB_Device_Type_Type")->setCurrentIndex(0);
            Control<QLineEdit>(&dialog, "E_Master_TimeOut")->setText(QStringLiteral("5"));
            Control<QPushButton>(&dialog, "Btn_Cancel")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(Read_File(m_file), before);
        // FormShow reads the file again, so the controls show what is stored, not what was typed
        // before Cancel.
        QVERIFY(dialog.FormShow());
        QCOMPARE(Control<QComboBox>(&dialog, "CB_Device_Type_Type")->currentIndex(), 2);
        QCOMPARE(Control<QLineEdit>(&dialog, "E_Master_TimeOut")->text(), QStringLiteral("1000"));
    }

    void a_malformed_file_is_reported_and_never_replaced()
    {
        // Port_1_Baud is never closed, so the document is malformed.
        const QByteArray damaged("<Par_Gen><Device_Type_Type>2</Device_Type_Type><Port_1_Baud>3</Par_Gen>");
        QVERIFY(Write_File(m_file, damaged));
        Run_ParGen_Dialog dialog;
        bool shown = false;
        QTimer::singleShot(0, &dialog, [&] {
            // shown stays false when the dialog is not on screen while the timer runs. The bytes
            // compared at the end show that the OK click did not replace the damaged file.
            shown = dialog.isVisible();
            Control<QPushButton>(&dialog, "Btn_OK")->click();
            dialog.reject();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!shown);
        const QList<Message_Box::Shown> recorded = Message_Box::Recorded();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.at(0).kind, Message_Box::Kind::Report);
        // The Report box names the file's full path.
        QVERIFY(recorded.at(0).text.contains(m_file));
        QCOMPARE(Read_File(m_file), damaged);
    }

    void values_outside_their_lists_survive_opening_and_confirming()
    {
        // Each changed value lies outside its list's choices: type 7, baud 9, parity -1 and serial
        // 3. ID 1 keeps the missing-ID question from opening.
        TParGen_Values stored = ParGen_Defaults_For_Missing_Elements();
        stored.Device_Type_Type = 7;
        stored.Port_1_Baud = 9;
        stored.Port_0_Par = -1;
        stored.Port_Master_Serial = 3;
        stored.Port_1_Devices = {QStringLiteral("1")};
        const QByteArray before = ParGen_Xml_Bytes(stored);
        QVERIFY(Write_File(m_file, before));

        Run_ParGen_Dialog dialog;
        Confirm_When_Shown(dialog, [&dialog] {
            // The list shows no item rather than a wrong one.
            QCOMPARE(Control<QComboBox>(&dialog, "CB_Slave1_Baudrate")->currentIndex(), -1);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // The bytes are unchanged: a list showing no item writes back the value it was loaded
        // with, not -1 and not a default.
        QCOMPARE(Read_File(m_file), before);

        // A choice of the user replaces the kept value.
        Confirm_When_Shown(dialog,
                           [&dialog] { Control<QComboBox>(&dialog, "CB_Slave1_Baudrate")->setCurrentIndex(3); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        stored.Port_1_Baud = 3;
        QCOMPARE(Read_File(m_file), ParGen_Xml_Bytes(stored));
    }

    void a_failed_write_keeps_the_dialog_open_and_the_file()
    {
#ifdef Q_OS_UNIX
        Write_Type(1);
        const QByteArray before = Read_File(m_file);
        Run_ParGen_Dialog dialog;
        bool stayed_open = false;
        QTimer::singleShot(0, &dialog, [&] {
            Control<QLineEdit>(&dialog, "E_Master_TimeOut")->setText(QStringLiteral("2000"));
            // Inside With_Full_Disk the save cannot be written. The result is one Report box, the
            // dialog still open, and the old bytes on disk.
            With_Full_Disk([&dialog] { Control<QPushButton>(&dialog, "Btn_OK")->click(); });
            stayed_open = dialog.isVisible();
            Control<QPushButton>(&dialog, "Btn_Cancel")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        const QList<Message_Box::Shown> recorded = Message_Box::Recorded();
        QVERIFY(stayed_open);
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.at(0).kind, Message_Box::Kind::Report);
        QCOMPARE(Read_File(m_file), before);
#else
        // The full-disk helper is only available on Unix, so other platforms skip the test.
        QSKIP("needs a file size limit");
#endif
    }

    void device_lists_add_and_remove()
    {
        Run_ParGen_Dialog dialog;
        QVERIFY(dialog.FormShow());
        dialog.show();
        QListWidget* list = Control<QListWidget>(&dialog, "LB_Slave1_List_Devices");
        const auto entries = [list] {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i) {
                texts.append(list->item(i)->text());
            }
            return texts;
        };
        // 12 is added twice, then 251, then 7. The repeat and 251 are refused, leaving 12 and 7.
        // The field still holds 7 after a successful add.
        Control<QLineEdit>(&dialog, "E_Slave1_Add_Dev")->setText(QStringLiteral("12"));
        Control<QPushButton>(&dialog, "Btn_Slave1_Add_Dev")->click();
        Control<QPushButton>(&dialog, "Btn_Slave1_Add_Dev")->click();
        Control<QLineEdit>(&dialog, "E_Slave1_Add_Dev")->setText(QStringLiteral("251"));
        Control<QPushButton>(&dialog, "Btn_Slave1_Add_Dev")->click();
        Control<QLineEdit>(&dialog, "E_Slave1_Add_Dev")->setText(QStringLiteral("7"));
        Control<QPushButton>(&dialog, "Btn_Slave1_Add_Dev")->click();
        QCOMPARE(entries(), (QStringList{"12", "7"}));
        QCOMPARE(Control<QLineEdit>(&dialog, "E_Slave1_Add_Dev")->text(), QStringLiteral("7"));
        // The other port has its own list and its own messages.
        Control<QLineEdit>(&dialog, "E_Slave0_Add_Dev")->setText(QStringLiteral("012"));
        // "012" goes into port 0 twice. The second attempt is refused as a repeat, so the list
        // holds one entry.
        Control<QPushButton>(&dialog, "Btn_Slave0_Add_Dev")->click();
        Control<QPushButton>(&dialog, "Btn_Slave0_Add_Dev")->click();
        QCOMPARE(Control<QListWidget>(&dialog, "LB_Slave0_List_Devices")->count(), 1);
        QList<Message_Box::Shown> shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 3);
        // Boxes come in click order: the second 12 shows entry 517, 251 shows 516, and the second
        // 012 on port 0 shows 520.
        QCOMPARE(shown.at(0).text, Text_Table()[517]);
        QCOMPARE(shown.at(1).text, Text_Table()[516]);
        QCOMPARE(shown.at(2).text, Text_Table()[520]);
        Message_Box::Clear_Recorded();

        // With no row selected, Remove shows nothing and removes nothing.
        Control<QPushButton>(&dialog, "Btn_Slave1_Remove_Dev")->click();
        QVERIFY(Message_Box::Recorded().isEmpty());
        list->setCurrentRow(0);
        // No keeps 12 and Yes removes it. The question names the ID of the selected row.
        Message_Box::Queue_Answer(false);
        Control<QPushButton>(&dialog, "Btn_Slave1_Remove_Dev")->click();
        QCOMPARE(entries(), (QStringList{"12", "7"}));
        Message_Box::Queue_Answer(true);
        Control<QPushButton>(&dialog, "Btn_Slave1_Remove_Dev")->click();
        QCOMPARE(entries(), QStringList{"7"});
        shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).kind, Message_Box::Kind::Confirm);
        QCOMPARE(shown.at(0).text, QStringLiteral("Are you sure to cancel the ID Device 12?"));

        // Each port reads its own entries, even where the English texts are alike.
        Text_Table().Replace(518, QStringLiteral("Port 1: remove %s?"));
        Text_Table().Replace(521, QStringLiteral("Port 0: remove %s?"));
        Message_Box::Clear_Recorded();
        Control<QLineEdit>(&dialog, "E_Slave0_Add_Dev")->setText(QStringLiteral("251"));
        // 251 on port 0 gives that port's range message, in the default English text.
        Control<QPushButton>(&dialog, "Btn_Slave0_Add_Dev")->click();
        Control<QListWidget>(&dialog, "LB_Slave0_List_Devices")->setCurrentRow(0);
        Message_Box::Queue_Answer(false);
        Control<QPushButton>(&dialog, "Btn_Slave0_Remove_Dev")->click();
        list->setCurrentRow(0);
        Message_Box::Queue_Answer(false);
        Control<QPushButton>(&dialog, "Btn_Slave1_Remove_Dev")->click();
        shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).text,
                 QStringLiteral("Error RS485 0 / RS232 - Slave!! ID Device must be between 0 and 250"));
        // %s is replaced by the entry as stored, so port 0 shows 012 with its leading zero.
        QCOMPARE(shown.at(1).text, QStringLiteral("Port 0: remove 012?"));
        QCOMPARE(shown.at(2).text, QStringLiteral("Port 1: remove 7?"));
    }

    void wheel_scrolls_the_panels_by_the_system_lines()
    {
        // setWheelScrollLines changes the whole application, so the old count is put back at the
        // end.
        const int saved_lines = QApplication::wheelScrollLines();
        Run_ParGen_Dialog dialog;
        QVERIFY(dialog.FormShow());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QScrollBar* bar = Control<QScrollArea>(&dialog, "CPG")->verticalScrollBar();
        // The content must scroll more than ten steps, or later positions would stop at the
        // maximum and the counts would not show.
        QVERIFY(bar->maximum() > 10 * bar->singleStep());

        QApplication::setWheelScrollLines(3);
        // One notch down over a combo box moves the panels three lines, 3 × singleStep.
        Wheel(Control<QComboBox>(&dialog, "CB_Slave1_Baudrate"), -120);
        QCOMPARE(bar->value(), 3 * bar->singleStep());
        // The list under the mouse keeps its value: the wheel belongs to the panel group.
        QCOMPARE(Control<QComboBox>(&dialog, "CB_Slave1_Baudrate")->currentIndex(), 7);
        // One notch up over the viewport returns the bar to the top.
        Wheel(Control<QScrollArea>(&dialog, "CPG")->viewport(), 120);
        QCOMPARE(bar->value(), 0);
        // An open drop-down list scrolls itself, not the panels beneath it.
        Control<QComboBox>(&dialog, "CB_Slave1_Baudrate")->showPopup();
        // With the popup open, the notch goes to the popup's list, so the bar stays at 0.
        Wheel(Control<QComboBox>(&dialog, "CB_Slave1_Baudrate")->view()->viewport(), 120);
        QCOMPARE(bar->value(), 0);
        Control<QComboBox>(&dialog, "CB_Slave1_Baudrate")->hidePopup();
        // Over the button strip the wheel is not the panel group's, and nothing takes it.
        QVERIFY(!Wheel(Control<QPushButton>(&dialog, "Btn_OK"), -120));
        QVERIFY(!Wheel(dialog.findChild<QWidget*>(QStringLiteral("P_Button")), -120));
        QCOMPARE(bar->value(), 0);
        QApplication::setWheelScrollLines(1);
        // With one line per notch, a full notch down moves one singleStep.
        QVERIFY(Wheel(Control<QScrollArea>(&dialog, "CPG")->viewport(), -120));
        QCOMPARE(bar->value(), bar->singleStep());
        // Half notches of a fine wheel add up to one notch.
        Wheel(Control<QScrollArea>(&dialog, "CPG")->viewport(), -60);
        QCOMPARE(bar->value(), bar->singleStep());
        Wheel(Control<QScrollArea>(&dialog, "CPG")->viewport(), -60);
        QCOMPARE(bar->value(), 2 * bar->singleStep());
        QApplication::setWheelScrollLines(saved_lines);
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot as a test, with the _data slots
// supplying the rows.
QTEST_MAIN(Test_ParGen_Dialog)

#include "test_pargen_dialog.moc"
