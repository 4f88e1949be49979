/*
 * Sorts the chosen configuration names into converters to update and ones left out, by reading
 * each one's ParGen.xml under projects_path. It also turns the left-out list into one
 * comma-separated line of reason texts. Every name ends up in exactly one of the two lists, in the
 * order it was given.
 */
#include "update/BatchSelection.h"

#include "language/ULanguage.h"
#include "language/texts/OpenConfTexts.h"
#include "settings/ParGenModel.h"
#include "update/UpdateParameters.h"

#include <QDir>

Batch_Selection Select_Ethernet_Converters(const QString& projects_path, const QStringList& names)
{
    Batch_Selection selection;
    for (const QString& name : names) {
        const QString conf_path = QDir(projects_path).filePath(name);
        const QString pargen_file = QDir(conf_path).filePath(QStringLiteral("ParGen.xml"));
        TParGen_Values values;
        bool found = false;
        // found tells a missing file apart from an existing one; a failed read is checked first
        // and takes precedence.
        const Result read = Read_ParGen_File(pargen_file, values, &found);
        if (!read.ok()) {
            selection.Left_Out.append({name, Left_Out_Reason::Settings_Damaged});
            continue;
        }
        if (!found) {
            // Step 3 would ask before sending the defaults; a batch has nobody to ask per converter.
            selection.Left_Out.append({name, Left_Out_Reason::No_Settings});
            continue;
        }
        // The same decision as Step 3 makes for the update dialog's mode.
        int dev_type = 0;
        // Any result other than 1 from Get_DevideType leaves the configuration out as having no
        // Ethernet port.
        if (Get_DevideType(pargen_file, dev_type) != 1) {
            selection.Left_Out.append({name, Left_Out_Reason::No_Ethernet});
            continue;
        }
        const QStringList octets(values.Ethernet_IP.begin(), values.Ethernet_IP.end());
        selection.Converters.append({name, conf_path, octets.join(u'.'), dev_type});
    }
    return selection;
}

QString Left_Out_List(const QList<Left_Out_Configuration>& left_out, const TText_Table& texts)
{
    QStringList named;
    for (const Left_Out_Configuration& configuration : left_out) {
        // No_Settings is the default, so any reason not matched below is listed with the
        // no-settings text.
        int reason = Open_Conf_Text::Left_Out_No_Settings;
        if (configuration.Reason == Left_Out_Reason::No_Ethernet) {
            reason = Open_Conf_Text::Left_Out_No_Ethernet;
        } else if (configuration.Reason == Left_Out_Reason::Settings_Damaged) {
            reason = Open_Conf_Text::Left_Out_Damaged;
        }
        named << texts[reason].arg(configuration.Name);
    }
    return named.join(QStringLiteral(", "));
}
