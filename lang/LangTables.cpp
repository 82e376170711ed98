#include "lang/LangTables.h"

// Some texts look odd (missing accents, "?" in place of a letter, double
// blanks, a trailing blank that a caller joins on): they are the program's
// established texts, so keep them byte for byte.

namespace lang {

namespace {

constexpr DataItemLabel Named(int code, int nameIndex, std::string_view unit)
{
    return {code, nameIndex, unit, {}};
}

constexpr DataItemLabel Own(int code, VocabTexts texts)
{
    return {code, -1, {}, texts};
}

// A label with an English and a German text; the other languages read English.
constexpr DataItemLabel EnDe(int code, std::string_view en, std::string_view de)
{
    return Own(code, VocabTexts{en, de, en, en, en});
}

} // namespace

const std::array<MessageTexts, kMessageCount> kMessages = {
    // GetLangStr_Disconnect
    MessageTexts{"Disconnect", "Getrennt", "Déconnecté", "Desconectado", "", "已断开"},
    // GetLangStr_Free
    MessageTexts{"Free", "Frei", "Libre", "Libre", "", "空闲"},
    // GetLangStr_Root
    MessageTexts{"Root", "Root", "Origine", "raiz", "", "根节点"},
    // GetLangStr_All
    MessageTexts{"All", "Alle", "Tous", "Todos", "", "全部"},
    // GetLangStr_Inverter
    MessageTexts{"Inverter", "Wechselrichter", "Onduleur", "Inversor", "", "逆变器"},
    // GetLangStr_Main
    MessageTexts{"Main", "Hauptfenster", "Principale", "Principal", "MAIN_IT", "主窗口"},
    // GetLangStr_Prev
    MessageTexts{"Prev", "Zurück", "Précédent", "Prev", "", "上一个"},
    // GetLangStr_Next
    MessageTexts{"Next", "Weiter", "Suivant", "Siguiente", "", "下一个"},
    // GetLangStr_Print
    MessageTexts{"Print", "Drucken", "Imprimer", "Imprimir", "", "打印"},
    // GetLangStr_Graph
    MessageTexts{"Graph", "Diagramm", "Graphique", "Gráfico", "", "曲线图"},
    // GetLangStr_InverterGroup
    MessageTexts{"Inverter Group", "Wechselrichtergruppe", "Groupe d'onduleurs", "Grupo de inversores", "", "逆变器组"},
    // GetLangStr_CancelByUser
    MessageTexts{"Cancel by user", "Vom Benutzer abgebrochen", "Annulé par l'utilisateur", "Cancelado por el usuario", "", "用户已取消"},
    // GetLangStr_SettingFail
    MessageTexts{"Setting Fail!", "Einstellung fehlgeschlagen!", "Échec du réglage !", "¡Error de configuración!", "Setting Fail!", "设置失败！"},
    // GetLangStr_SelectInverterFirst
    MessageTexts{"Please select inverter first!", "Bitte wahlen Sie den Wechselrichter!", "Choisir d'abord l'Onduleur SVP!", "seleccione primero el inversor!", "Please select inverter first!", "请先选择逆变器!"},
    // GetLangStr_SelectDluFirst
    MessageTexts{"Please select DLU first!", "Bitte wahlen Sie DLU ersten!", "Choisir d'abord l'Onduleur SVP!", "seleccione primero el DLU!", "Please select DLU first!", "请先选择DLU!"},
    // GetLangStr_SelectChannelFirst
    MessageTexts{"Please select channel first!", "Bitte wählen Sie zuerst einen Kanal!", "Veuillez d'abord sélectionner un canal !", "Please select channel first!", "Please select channel first!", "请先选择通道！"},
    // GetLangStr_AssignDluFirst
    MessageTexts{"Please assign DLU first!", "Bitte weisen Sie zuerst eine DLU zu!", "Veuillez d'abord attribuer une DLU !", "¡Asigne primero una DLU!", "Please assign DLU first!", "请先分配DLU！"},
    // GetLangStr_InputGroupName
    MessageTexts{"Please input group name first!", "Bitte geben Sie zuerst einen Gruppennamen ein!", "Veuillez d'abord saisir le nom du groupe !", "¡Introduzca primero el nombre del grupo!", "Please input group name first!", "请先输入组名！"},
    // GetLangStr_RemoveGroup
    MessageTexts{"Remove this group -- %s (Y/N)?", "Diese Gruppe entfernen -- %s (J/N)?", "Supprimer ce groupe -- %s (O/N)?", "Eliminar este grupo -- %s (S/N) ?", "Remove this group -- %s (Y/N)?", "删除这个组 -- %s (Y/N)?"},
    // GetLangStr_IncorrectPassword
    MessageTexts{"Incorrect Password!", "Passwort falsch!", "Mot de passe Incorrect!", "Password incorrecto!", "Incorrect Password!", "密码不正确!"},
    // GetLangStr_ParameterSetting
    MessageTexts{"Parameter Setting", "Parameter Setting", "Paramétrage des données", "ajuste parámetros", "Parameter Setting", "设置参数"},
    // GetLangStr_ResetETotal
    MessageTexts{"Reset E-total and h-total", "Zurücksetzen von E-total und h-total", "Mise ?zéro E-Total/H-Total", "Reset E-total/H-total", "Reset E-total and h-total", "重新设置E-total和H-total"},
    // GetLangStr_SetDluTime
    MessageTexts{"Set DLU Time ", "DLU-Zeit einstellen ", "", "", "", "设置DLU时间 "},
    // GetLangStr_SetDluInfo
    MessageTexts{"Set DLU Information ", "DLU-Informationen einstellen ", "", "", "", "设置DLU信息 "},
    // GetLangStr_Fail
    MessageTexts{"fail", "fehlgeschlagen", "échec", "fallo", "", "失败"},
    // GetLangStr_Setting
    MessageTexts{"Setting", "Einstellung", "Réglage", "Ajuste", "", "设置"},
    // GetLangStr_DuplicatedName
    MessageTexts{"Duplicated name, try another one!", "Name bereits vorhanden, bitte einen anderen wählen!", "Nom déjà utilisé, essayez-en un autre !", "Nombre duplicado, ¡pruebe con otro!", "", "名称重复，请换一个！"},
    // GetLangStr_AssignFileName
    MessageTexts{"Please assign file name!", "Bitte geben Sie einen Dateinamen an!", "Veuillez indiquer un nom de fichier !", "¡Indique un nombre de archivo!", "Assegnare prima il file!", "请指定文件名！"},
    // GetLangStr_Page
    MessageTexts{"Page", "Seite", "Page", "Página", "", "页"},
    // GetLangStr_InvGroupGraph
    MessageTexts{"Inverter group graph -- %s", "Inverter group graph -- %s", "graphique de groupe -- %s", "Gráfico del grupo del inversor -- %s", "", "逆变器组图-- %s"},
    // GetLangStr_DailySampleMin
    MessageTexts{"Daily sampling time must > 10 seconds", "Daily sampling time must > 10 seconds", "L'intervalle d'échantillonnage journalier doit être supérieur à 10 secondes", "Daily sampling time must > 10 seconds", "", "每日采样时间必须大于10秒"},
    // GetLangStr_PortRange
    MessageTexts{"Port number must be between 1024-65535", "", "", "", "", "端口号必须在1024-65535之间"},
    // GetLangStr_FileNotExist
    MessageTexts{"File %s NOT exist!", "Datei %s existiert nicht!", "Le fichier %s n'existe pas", "File %s NOT exist!", "", "文件%s不存在"},
    // GetLangStr_MaxInvGroup
    MessageTexts{"The Max. inverter group is %d", "Die max. WR-Gruppe ist %d", "Le maxi de groupes est %d", "The Max. inverter group is %d", "", "逆变器组数最大值是%d"},
    // GetLangStr_Mixed
    MessageTexts{"Mixed", "Mixed", "Mélang?", "Mixed", "", "最大值"},
    // GetLangStr_MacHex
    MessageTexts{"MAC Address must be Hex Number", "Die MAC-Adresse muss eine Hexadezimalzahl sein", "", "", "", "MAC地址必须是十六进制数"},
    // GetLangStr_IpClassC
    MessageTexts{"IP Address must be class c network,the ip range: 192.0.0.1 ~ 223.255.255.254", "Die IP-Adresse muss in einem Klasse-C-Netz liegen, IP-Bereich: 192.0.0.1 ~ 223.255.255.254", "", "", "", "IP地址必须属于C类网络，IP范围：192.0.0.1 ~ 223.255.255.254"},
    // GetLangStr_NetmaskError
    MessageTexts{"Sub NetMask is error!", "Die Subnetzmaske ist fehlerhaft!", "", "", "", "子网掩码错误！"},
    // GetLangStr_PfSetFailed
    MessageTexts{"Power Factor set failed!", "Einstellen des Leistungsfaktors fehlgeschlagen!", "", "", "", "功率因数设置失败！"},
    // GetLangStr_PfSetOk
    MessageTexts{"Power Factor set succeeded!", "Leistungsfaktor erfolgreich eingestellt!", "", "", "", "功率因数设置成功！"},
    // GetLangStr_CheckReactivePower
    MessageTexts{"Please check the input reactive power value!", "Bitte prüfen Sie den eingegebenen Blindleistungswert!", "", "", "", "请检查输入的无功功率值！"},
    // GetLangStr_PPnRange
    MessageTexts{"P/Pn range is [0,1],and P(m-1)/Pn<=P(m)/Pn,please check your setting!", "Der Bereich von P/Pn ist [0,1] und P(m-1)/Pn<=P(m)/Pn, bitte prüfen Sie Ihre Einstellung!", "", "", "", "P/Pn的范围是[0,1]，且P(m-1)/Pn<=P(m)/Pn，请检查设置！"},
    // GetLangStr_Pf3GePf4
    MessageTexts{"PF3>=PF4,please check your setting!", "PF3>=PF4, bitte prüfen Sie Ihre Einstellung!", "", "", "", "要求PF3>=PF4，请检查设置！"},
    // GetLangStr_PfRange095
    MessageTexts{"PF[n] range is [0.95,1],please check your setting!", "Der Bereich von PF[n] ist [0.95,1], bitte prüfen Sie Ihre Einstellung!", "", "", "", "PF[n]的范围是[0.95,1]，请检查设置！"},
    // GetLangStr_PfRange090
    MessageTexts{"PF[n] range is [0.90,1],please check your setting!", "Der Bereich von PF[n] ist [0.90,1], bitte prüfen Sie Ihre Einstellung!", "", "", "", "PF[n]的范围是[0.90,1]，请检查设置！"},
    // GetLangStr_PlSetFailed
    MessageTexts{"Power limitation set failed!", "Einstellen der Leistungsbegrenzung fehlgeschlagen!", "", "", "", "功率限制设置失败！"},
    // GetLangStr_PlSetOk
    MessageTexts{"Power limitation set succeeded!", "Leistungsbegrenzung erfolgreich eingestellt!", "", "", "", "功率限制设置成功！"},
    // GetLangStr_PlRange
    MessageTexts{"Power limitation range is (10~100)%!", "Der Bereich der Leistungsbegrenzung ist (10~100)%!", "", "", "", "功率限制范围为(10~100)%！"},
    // GetLangStr_ApiKeyError
    MessageTexts{"API Key is error!", "", "", "", "", "API密钥错误！"},
    // GetLangStr_SystemIdError
    MessageTexts{"System Id is error!", "", "", "", "", "系统ID错误！"},
    // GetLangStr_SelectGroupFirst
    MessageTexts{"Please select group first !!", "Bitte erst Gruppen eingeben !!", "Sélect groupe en premier !!", "Please select group first !!", "Please select group first !!", "请先选择逆变器组!!"},
    // GetLangStr_Warning
    MessageTexts{"Warnning", "Warnung", "Alarme", "Alarma", "Warnning", "警告"},
    // GetLangStr_ResetTotalsQuestion
    MessageTexts{"Are you sure to reset Inverter(%s) E-total and h-total?", "Wollen Sie E-Gesamt/h-Gesamt von WR (%s) wirklich zu wollen?", "Voulez-vous remettre ?zéro les totaux Energie / Heures de fonctionnement de l'onduleur (%s)?", "Quiere resetear el  inversor (%s) E-total y h-total ?", "Are you sure to reset Inverter(%s) E-total and h-total?", "你确定要重新设置逆变器(%s)E-Total和H-Total?"},
    // GetLangStr_ResetTotalsQuestionMenu
    MessageTexts{"Are you sure to reset Inverter(%s) E-total and h-total?", "Wollen Sie E-Gesamt/h-Gesamt von WR (%s) wirklich zu wollen?", "Voulez-vous remettre ?zéro les totaux Energie / Heures de fonctionnement de l'onduleur (%s)?", "Quiere resetear el  inversor (%s) E-total y h-total?", "Are you sure to reset Inverter(%s) E-total and h-total?", "你确定要重新设置逆变器(%s)E-Total和H-Total?"},
    // GetLangStr_ClearDluData
    MessageTexts{"Clear all data of %s [%s] (Y/N)?", "Alle WR Daten im %s [%s] loschen(Y/N)?", "Effacer toutes les données de l' %s [%s]?", "limpiar todos los datos de %s [%s]?", "Clear all data of %s [%s] (Y/N)?", "清除%s[%s]所有数据(是/否)?"},
    // GetLangStr_HelpTitle
    MessageTexts{"%s Help", "%s Help", "%s Aide", "Ayuda del %s", "%s Help", "%s 帮助"},
    // GetLangStr_DluMemoryReport
    MessageTexts{"DLU Memory Report", "DLU Speicherkapazitat Report", "Etat de la mémoire de DLU", "DLU informe resumen", "", "DLU内存报告"},
    // GetLangStr_RequestInterval
    MessageTexts{"Request time interval must between 10-30 seconds!", "Das gewünschte Zeitintervall muss zwischen 10 und 30 Sek. liegen!", "L'intervalle doit être entre 10 et 30 secondes", "Request time interval must between 10-30 seconds!", "", "请求间隔时间必须在10秒与30秒之间"},
    // GetLangStr_DluRequestInterval
    MessageTexts{"Request time interval must between 10-30 seconds!", "Das gewünschte Zeitintervall muss zwischen 10 und 30 Sek. liegen!", "L'intervalle doit être entre 10 et 30 secondes", "Request time interval must between 10-30 seconds!", "", "请求时间间隔必须在10-30秒之间"},
    // GetLangStr_DailyData
    MessageTexts{"Please enter the appropriate 'Daily' data", "Please enter the appropriate 'Daily' data", "Please enter the appropriate 'Daily' data", "Please enter the appropriate 'Daily' data", "Please enter the appropriate 'Daily' data", "请输入正确的日数据"},
    // GetLangStr_WeeklyData
    MessageTexts{"Please enter the appropriate 'Weekly' data", "Please enter the appropriate 'Weekly' data", "Please enter the appropriate 'Weekly' data", "Please enter the appropriate 'Weekly' data", "Please enter the appropriate 'Weekly' data", "请输入正确的周数据"},
    // GetLangStr_MonthlyData
    MessageTexts{"Please enter the appropriate 'Monthly' data", "Please enter the appropriate 'Monthly' data", "Please enter the appropriate 'Monthly' data", "Please enter the appropriate 'Monthly' data", "Please enter the appropriate 'Monthly' data", "请输入正确的月数据"},
    // GetLangStr_YearlyData
    MessageTexts{"Please enter the appropriate 'Yearly' data", "Please enter the appropriate 'Yearly' data", "Please enter the appropriate 'Yearly' data", "Please enter the appropriate 'Yearly' data", "Please enter the appropriate 'Yearly' data", "请输入正确的年数据"},
    // GetLangStr_DluDailyData
    MessageTexts{"Please enter the appropriate 'Daily' data", "Please enter the appropriate 'Daily' data", "Please enter the appropriate 'Daily' data", "Please enter the appropriate 'Daily' data", "Please enter the appropriate 'Daily' data", "请输入正确的日存储数据"},
    // GetLangStr_DluWeeklyData
    MessageTexts{"Please enter the appropriate 'Weekly' data", "Please enter the appropriate 'Weekly' data", "Please enter the appropriate 'Weekly' data", "Please enter the appropriate 'Weekly' data", "Please enter the appropriate 'Weekly' data", "请输入正确的周存储数据"},
    // GetLangStr_DluMonthlyData
    MessageTexts{"Please enter the appropriate 'Monthly' data", "Please enter the appropriate 'Monthly' data", "Please enter the appropriate 'Monthly' data", "Please enter the appropriate 'Monthly' data", "Please enter the appropriate 'Monthly' data", "请输入正确的月存储数据"},
    // GetLangStr_DluYearlyData
    MessageTexts{"Please enter the appropriate 'Yearly' data", "Please enter the appropriate 'Yearly' data", "Please enter the appropriate 'Yearly' data", "Please enter the appropriate 'Yearly' data", "Please enter the appropriate 'Yearly' data", "请输入正确的年存储数据"},
    // GetLangStr_SmsTestBegin
    MessageTexts{"SMS Test Begin!!\r\n", "SMS Test beginnt!!\r\n", "Démarrage test SMS!!\r\n", "Empezar SMS ensayo!!\r\n", "", "SMS测试开始!!\r\n"},
    // GetLangStr_Online
    MessageTexts{"Online", "Online", "Connect?", "Online", "Online", "在线"},
    // GetLangStr_Offline
    MessageTexts{"Offline", "Offline", "Non connect?", "Offline", "Offline", "离线"},
    // GetLangStr_IpOctetRange
    MessageTexts{"IP value must between 0-255!", "IP value muss zwischen 0 - 255 liegen!", "IP value must between 0-255!", "IP value must between 0-255!", "", "IP地址必须在0-255之间!"},
    // GetLangStr_SelectIpFirst
    MessageTexts{"Please select IP first!", "Zuerst IP auswählen!", "Sélect IP en premier!", "Please select IP first!", "Selezionare prima l'IP!", "请先选择IP地址"},
    // GetLangStr_ConnectTimeOver
    MessageTexts{"Connection time over, please check your network!", "Connection time over, please check your network!", "Connection time over, please check your network!", "Connection time over, please check your network!", "Connection time over, please check your network!", "连接时间超时，请检查网络!"},
    // GetLangStr_AllDevicesOfModel
    MessageTexts{"All devices of same model", "alle Gerate des selben Modells", "Tous les appareils", "todos los dispositivos", "All devices of same model", "同一型号所有设置"},
    // GetLangStr_MinMaxFailure
    MessageTexts{"Failure : incorrect values (Maximum <= Minimum)", "Fehler: fehlerhafte Werte (Maximun<Mininum)", "Echec : Valeurs incorrectes (Maximum <= Minimum !)", "Falta : valores inccorrectos (Máximum <= Mínimum)", "", "失败：值不正确(最大值<=最小值)"},
    // GetLangStr_ComPortTitle
    MessageTexts{"Comm. Port : %u", "Comm. Port : %u", "Comm. Port : %u", "Comm. Port : %u", "Comm. Port : %u", "串口号 : COM%u"},
    // GetLangStr_ComType
    MessageTexts{"Type   :  ", "Type   :  ", "Type   :  ", "Type   :  ", "Type   :  ", "类型 :    "},
    // GetLangStr_Modem
    MessageTexts{"Modem", "Modem", "Modem", "Modem", "Modem", "调制解调器"},
    // GetLangStr_Direct
    MessageTexts{"Direct", "Direct", "Direct", "Direct", "Direct", "直连方式"},
    // GetLangStr_ComStatus
    MessageTexts{"Status :  ", "Status :  ", "Status :  ", "Status :  ", "Status :  ", "状态 :    "},
    // GetLangStr_ComDlu
    MessageTexts{"DLU   :  ", "DLU   :  ", "DLU   :  ", "DLU   :  ", "DLU   :  ", "DLU  :"},
    // GetLangStr_DluPort
    MessageTexts{"Port     :  ", "Port     :  ", "Port     :  ", "Port     :  ", "Port     :  ", "端口号 : "},
    // GetLangStr_DluStatus
    MessageTexts{"Status  : ", "Status  : ", "Status  : ", "Status  : ", "Status  : ", "状态     : "},
    // GetLangStr_DluDlu
    MessageTexts{"DLU    : ", "DLU    : ", "DLU    : ", "DLU    : ", "DLU    : ", "DLU      : "},
    // GetLangStr_DluWaiting
    MessageTexts{"NO", "NO", "NO", "NO", "NO", "等待"},
    // GetLangStr_ImportFileName
    MessageTexts{"Please assign import file name!", "Bitte \"Import Datei Namen\" benennen!", "Nommez d'abord le fichier Import?", "Asignar el nombre del archivo de la importación!", "Assegnare prima il file di importazione!", "请设置导入文件名"},
    // GetLangStr_FileFormatIncorrect
    MessageTexts{"File format incorrect!!", "Falsches Datei Format!!", "Format  du fichier incorrect!", "formato de archivo incorrecto!!", "File format incorrect!!", "文件格式不正确"},
    // GetLangStr_FileImportedError
    MessageTexts{"File imported Error!", "", "", "", "", "导入文件名错误"},
    // GetLangStr_FileFormatError
    MessageTexts{"File format error !!", "Falsches Datei Format !!", "Format  du fichier incorrect !!", "formato de archivo incorrecto !!", "File format error !!", "文件格式错误!"},
    // GetLangStr_ImportFileFirst
    MessageTexts{"Please assign import file first!!", "Bitte erst \"Import Datei\" zuordnen!", "Nommez d'abord le fichier Import?", "asignar el archivo importado!", "Assegnare prima il file di importazione!", "请设置导入文件名"},
    // GetLangStr_ExportFileName
    MessageTexts{"Please assign export file name!", "Bitte erst \"Export Datei\" zuordnen!", "Please assign export file name!", "Please assign export file name!", "Assegnare prima il file di importazione!", "请设置导出文件名"},
    // GetLangStr_LoadingRecords
    MessageTexts{"Loading .... %d records", "%d Aufzeichnung(en) wird geladen", "Charger %d enregistrement ...", "cargue %d registre ...", "Loading .... %d records", "正在加载....%d条记录"},
    // GetLangStr_LoadingHistoryRecords
    MessageTexts{"Loading .... %d records", "%d Aufzeichnung(en) wird geladen", "Charger %d enregistrement", "cargue %d registre ...", "Loading .... %d records", "正在加载....%d条记录"},
    // GetLangStr_LoadedRecords
    MessageTexts{"Loading .... %d records OK", "%d Aufzeichnung(en) wird geladen", "Charger %d enregistrement OK", "cargue %d registre OK", "Loading .... %d records OK", "成功加载了....%d记录"},
    // GetLangStr_LoadedHistoryRecords
    MessageTexts{"Loading .... %d records OK", "%d Aufzeichnung(en) wird geladen", "Charger %d enregistrement Ok", "cargue %d registre OK", "Loading .... %d records OK", "成功加载了....%d条记录"},
    // GetLangStr_HistoryImportFilter
    MessageTexts{"Files (*.dat)|*.dat|CSV Files (*.csv)|*.csv||", "Datei (*.dat)|*.dat|CSV Datei (*.csv)|*.csv||", "Fichier  (*.dat)|*.dat|CSV Files (*.csv)|*.csv||", "archivo (*.dat)|*.dat|CSV Files (*.csv)|*.csv||", "Files (*.dat)|*.dat|CSV Files (*.csv)|*.csv||", "文件(*.dat)|*.dat|CSV 文件(*.csv)|*.csv||"},
    // GetLangStr_RawDataOpenFail
    MessageTexts{"raw data %s open fail!! %d", "raw data %s open fail!! %d", "raw data %s open fail!! %d", "raw data %s open fail!! %d", "raw data %s open fail!! %d", "打开原始数据%s失败!! %d"},
    // GetLangStr_SavingRecords
    MessageTexts{"Saving .... %d records", "Saving .... %d records", "Saving .... %d records", "Saving .... %d records", "Saving .... %d records", "正在保存.... %d记录"},
    // GetLangStr_SavedRecords
    MessageTexts{"Save %d records OK", "Daten gespeichert -- %d", "Save %d records OK", "Save %d records OK", "Save %d records OK", "成功保存了%d条记录"},
    // GetLangStr_PrintFileName
    MessageTexts{"File Name:", "Datei:", "Datei:", "Datei:", "Datei:", "文件名："},
    // GetLangStr_PrintDateRange
    MessageTexts{"Date: from %d/%02d/%02d to %d/%02d/%02d", "Datum: Von %d/%02d/%02d Bis %d/%02d/%02d", "Datum: Von %d/%02d/%02d Bis %d/%02d/%02d", "Datum: Von %d/%02d/%02d Bis %d/%02d/%02d", "Datum: Von %d/%02d/%02d Bis %d/%02d/%02d", "日期：从%d/%02d/%02d到%d/%02d/%02d"},
    // GetLangStr_PrintPage
    MessageTexts{"Page:%1", "Seite:%1", "Seite:%1", "Seite:%1", "Seite:%1", "页:%1"},
    // GetLangStr_ErrorLogFile
    MessageTexts{"File", "Datei", "Fichier", "archivo", "File", "文件"},
    // GetLangStr_ErrorLogImportFilter
    MessageTexts{"Files (*.dat)|*.dat|CSV Files (*.csv)|*.csv||", "Datei (*.dat)|*.dat|CSV Datei (*.csv)|*.csv||", "Fichier  (*.dat)|*.dat|CSV Files (*.csv)|*.csv||", "archivo (*.dat)|*.dat|CSV Files (*.csv)|*.csv||", "Files (*.dat)|*.dat|CSV Files (*.csv)|*.csv||", "文件(*.dat)|*.dat|CSV文件(*.csv)|*.csv||"},
    // GetLangStr_ErrorLogExportFilter
    MessageTexts{"CSV Files (*.csv)|*.csv||", "CSV Datei (*.csv)|*.csv||", "CSV Fichier (*.csv)|*.csv||", "CSV archivo (*.csv)|*.csv||", "CSV Files (*.csv)|*.csv||", "CSV文件(*.csv)|*.csv||"},
    // GetLangStr_ErrorLogOpenFail
    MessageTexts{"Error Log %s open fail!!", "Error Log %s open fail!!", "Error Log %s open fail!!", "Error Log %s open fail!!", "Error Log %s open fail!!", "错误日志%s打开失败!!"},
    // GetLangStr_ErrorLogCsvHeading
    MessageTexts{"Serial No.%cError time%cRecovery time%cMode %cError Message%c Error Value\r\n", "Serien Nr.%cFehler%cWiederherstellung%cBetriebsart%cFehlermeldung%cFehlerwert\r\n", "N?de série%cErreur%cRécupération%cMode%cMessage d'erreurs%cValeur de l'erreur\r\n", "número serie%cerror%crecuperación%cmodo%cmensaje error%cvalor error\r\n", "Serial No.%cError time%cRecovery time%cMode %cError Message%c Error Value\r\n", "序列号%c错误时间%c恢复时间%cMode %c错误消息%c错误值\r\n"},
    // GetLangStr_NameTooLong
    MessageTexts{"Name too long, try a shorter one!", "Name zu lang, bitte einen kürzeren wählen!", "Nom trop long, essayez-en un plus court !", "Nombre demasiado largo, ¡pruebe con uno más corto!", "Nome troppo lungo, provane uno più corto!", "名称太长，请换一个短一些的！"},
    // GetLangStr_MacAddressError
    MessageTexts{"MAC Address is error!", "MAC Address is error!", "MAC Address is error!", "MAC Address is error!", "MAC Address is error!", "MAC Address is error!"},
    // GetLangStr_IpAddressError
    MessageTexts{"%s is error,the ip range: 192.0.0.1 ~ 223.255.255.254", "%s is error,the ip range: 192.0.0.1 ~ 223.255.255.254", "%s is error,the ip range: 192.0.0.1 ~ 223.255.255.254", "%s is error,the ip range: 192.0.0.1 ~ 223.255.255.254", "%s is error,the ip range: 192.0.0.1 ~ 223.255.255.254", "%s is error,the ip range: 192.0.0.1 ~ 223.255.255.254"},
    // GetLangStr_GatewayError
    MessageTexts{"the GateWay %s is set error,the ip range: 192.0.0.1 ~ 223.255.255.254", "the GateWay %s is set error,the ip range: 192.0.0.1 ~ 223.255.255.254", "the GateWay %s is set error,the ip range: 192.0.0.1 ~ 223.255.255.254", "the GateWay %s is set error,the ip range: 192.0.0.1 ~ 223.255.255.254", "the GateWay %s is set error,the ip range: 192.0.0.1 ~ 223.255.255.254", "the GateWay %s is set error,the ip range: 192.0.0.1 ~ 223.255.255.254"},
    // GetLangStr_DluSettingOk
    MessageTexts{"%s OK,Please restart your DLU to take effect these data ", "%s OK,Please restart your DLU to take effect these data ", "%s OK,Please restart your DLU to take effect these data ", "%s OK,Please restart your DLU to take effect these data ", "%s OK,Please restart your DLU to take effect these data ", "%s OK,Please restart your DLU to take effect these data "},
    // GetLangStr_HelpPageMissing
    MessageTexts{"The help page %s was not found.", "The help page %s was not found.", "The help page %s was not found.", "The help page %s was not found.", "The help page %s was not found.", "The help page %s was not found."},
    // GetLangStr_TcpPortRange
    MessageTexts{"The port number must be between 1 and 65535!", "Die Portnummer muss zwischen 1 und 65535 liegen!", "Le numéro de port doit être compris entre 1 et 65535 !", "¡El número de puerto debe estar entre 1 y 65535!", "Il numero di porta deve essere compreso tra 1 e 65535!", "端口号必须在1到65535之间！"},
    // GetLangStr_AddressListed
    MessageTexts{"%s is already in the list. An address can be listed only once: remove that line first to use another port.", "%s ist bereits in der Liste. Eine Adresse kann nur einmal eingetragen werden: Entfernen Sie zuerst diese Zeile, um einen anderen Port zu verwenden.", "%s figure déjà dans la liste. Une adresse ne peut y figurer qu'une seule fois : supprimez d'abord cette ligne pour utiliser un autre port.", "%s ya está en la lista. Una dirección solo puede figurar una vez: elimine primero esa línea para usar otro puerto.", "%s è già nell'elenco. Un indirizzo può comparire una sola volta: rimuovere prima quella riga per usare un'altra porta.", "%s 已在列表中。每个地址只能添加一次：如需使用其他端口，请先删除该行。"},
    // GetLangStr_PictureUnreadable
    MessageTexts{"The picture %s cannot be read. The background stays as it was.", "Das Bild %s kann nicht gelesen werden. Der Hintergrund bleibt unverändert.", "L'image %s ne peut pas être lue. L'arrière-plan reste inchangé.", "No se puede leer la imagen %s. El fondo no cambia.", "Impossibile leggere l'immagine %s. Lo sfondo resta invariato.", "无法读取图片%s，背景保持不变。"},
    // GetLangStr_ExportHistoryOnly
    MessageTexts{"Only history data files (*.dat) can be exported. Please import a history data file first.", "Nur Verlaufsdateien (*.dat) können exportiert werden. Bitte importieren Sie zuerst eine Verlaufsdatei.", "Seuls les fichiers d'historique (*.dat) peuvent être exportés. Veuillez d'abord importer un fichier d'historique.", "Solo se pueden exportar archivos de historial (*.dat). Importe primero un archivo de historial.", "Si possono esportare solo file di cronologia (*.dat). Importare prima un file di cronologia.", "只能导出历史数据文件(*.dat)。请先导入一个历史数据文件。"},
};

const std::array<MessageTexts, 2> kSendMailResults = {
    MessageTexts{"Send mail OK!!", "E-Mail erfolgreich gesendet!!", "Send mail OK!!", "¡¡Correo enviado correctamente!!", "", "发现邮件成功!"},
    MessageTexts{"Send mail FAIL!!", "Senden der E-Mail fehlgeschlagen!!", "Échec de l'envoi du courriel !!", "¡¡Error al enviar el correo!!", "", "发送邮件失败!"},
};

const std::array<std::array<MessageTexts, 3>, 3> kDeviceQuestions = {{
    {
        // remove: device tree, overview, main menu
        MessageTexts{"Remove this device -- %s (Y/N)?", "Gerate (%s) dieses entfernen (J/N)?", "Retirer l'appareil %s (O/N)?", "desmontar este dispositivo %s (S/N)?", "Remove this device -- %s (Y/N)?", "移除这个逆变器--%s(是/否)?"},
        MessageTexts{"Remove this device -- %s (Y/N)?", "Gerate (%s) dieses entfernen (J/N)?", "Retirer l'appareil %s (O/N)?", "Remove this device -- %s (Y/N)?", "Remove this device -- %s (Y/N)?", "移除这个逆变器--%s(是/否)?"},
        MessageTexts{"Remove this device -- %s (Y/N)?", "Gerate (%s) dieses entferen (J/N)?", "Retirer l'appareil %s (O/N)?", "desmontar este dispositivo %s (S/N)?", "Rimuovi questo inverter(è/No)?", "移除这个逆变器(是/否)?"},
    },
    {
        // reconnect
        MessageTexts{"Re-connect removed device (Y/N)?", "Wiederverbindung aller Gerate (J/N)?", "Reconnecter l'appareil enlev?(O/N)?", "reconectar el dispositivo desmontado (S/N)?", "Re-connect removed device (Y/N)?", "重新连接已移除的逆变器(是/否)?"},
        MessageTexts{"Re-connect removed device (Y/N)?", "Wiederverbindung aller Gerate (J/N)?", "Reconnecter l'appareil enlev?(O/N)?", "reconectar el dispositivo desmontado (Y/N)?", "Re-connect removed device (Y/N)?", "重新连接已移除的逆变器(是/否)?"},
        MessageTexts{"Re-connect removed device (Y/N)?", "Wiederverbindung aller Gerate (J/N)?", "Reconnecter l'appareil enlev?(O/N)?", "reconectar el dispositivo desmontado (S/N)?", "Ricollegare l'inverter è stato scollegato(è/No)?", "重新连接已断开的逆变器(是/否)?"},
    },
    {
        // re-register
        MessageTexts{"Re-register all devices (Y/N)?", "Erneute Registrierung aller Gerate (J/N)?", "Re-enregistrer de tous les appareils (O/N)?", "registrar todos los dispositivos (S/N)?", "Re-register all devices (Y/N)?", "重新注册逆变器(是/否)?"},
        MessageTexts{"Re-register all devices (Y/N)?", "Erneute Registrierung aller Gerate (J/N)?", "Re-enregistrer de tous les appareils (O/N)?", "Re-register all devices (Y/N)?", "Re-register all devices (Y/N)?", "重新注册逆变器(是/否)?"},
        MessageTexts{"Re-register all devices (Y/N)?", "Erneute Registrierung aller Gerate (J/N)?", "Re-enregistrer de tous les appareils (O/N)?", "registrar todos los dispositivos (S/N)?", "Inverter per ri-registrare in modo(è/No)?", "重新注册所以逆变器(是/否)?"},
    },
}};

const std::array<MessageTexts, 3> kDeviceQuestionCaptions = {
    MessageTexts{"Warnning", "Warnung", "Alarme", "alarma", "Warnning", "警告"},
    MessageTexts{"Warnning", "Warnung", "Alarme", "Warnning", "Warnning", "警告"},
    MessageTexts{"Warnning", "Warnung", "Alarme", "alarma", "Warning", "警告"},
};

const std::array<MessageTexts, 4> kTabTitles = {
    MessageTexts{"OverView", "ubersicht", "Vue Générale", "Vista general", "", " 概 览 "},
    MessageTexts{"RealTime Graph", "Echtzeit Graph", "Graphique-Temps Réel", "gráfico en tiempo real", "", " 实时图 "},
    MessageTexts{"InverterGroup View", "Gruppenansicht", "Vue du Groupe", "Vista de grupo", "", " 组 图 "},
    MessageTexts{"Communication Status", "Com. Status", "Etat Communication", "situación comunicación", "", "通信状态"},
};

const std::array<MessageTexts, 6> kToolbarTexts = {
    MessageTexts{"File Export/Import", "Datei exportieren/importieren", "Fichier Exporter/Importer", "archivo export/import", "", "文件 导入/导出"},
    MessageTexts{"Error History", "Fehler Historie", "Historique des erreurs", "Histórico error", "", "错误信息"},
    MessageTexts{"Channel Selection", "Wechselrichter Einstellung", "Paramètres de l'onduleur", "ajuste inversor", "", "选择通道"},
    MessageTexts{"Inverter History Graph", "WR Vorherige Grafik", "Graphique - Historique", "Inverter History Graph", "", "逆变器历史图"},
    MessageTexts{"Record Setting", "Aufzeichnungseinstellungen", "Paramètres d'enregistrement", "grabar ajustes", "", "记录设置"},
    MessageTexts{"DLU Memory Status", "DLU Speicher-Status", "Etat de la Mémoire", "DLU status memoria", "", "DLU内存状态"},
};

const std::array<MessageTexts, 5> kDluMemoryHeadings = {
    MessageTexts{"DLU", "DLU", "DLU", "DLU", "DLU", "DLU"},
    MessageTexts{"Total", "Gesamt", "Total", "total", "Total", "内存大小"},
    MessageTexts{"Used", "Belegt", "Utilis?", "usado", "Used", "已使用大小"},
    MessageTexts{"Free", "Verfügbar", "Libre", "disponible", "Free", "剩余大小"},
    MessageTexts{"Free (%)", "Verfügbar (%)", "Libre (%)", "disponible (%)", "Free (%)", "剩余(%)"},
};

const std::array<MessageTexts, 28> kHistoryColumns = {
    MessageTexts{"Time", "Zeit", "Temps", "Hora", "Tempo", "日期"},
    MessageTexts{"Temp-Inv(℃)", "Temperatur-WR(℃)", "Temp-ond(℃)", "Temp(℃)", "Temperatura-Inv(℃)", "温度(℃)"},
    MessageTexts{"Iac(A)", "Iac(A)", "Iac(A)", "Iac(A)", "Iac(A)", "输出电流(A)"},
    MessageTexts{"Vac(V)", "Uac(V)", "Vac(V)", "Vac(V)", "Vac(V)", "输出电压(V)"},
    MessageTexts{"Fac(Hz)", "Fac(Hz)", "Fac(Hz)", "Fac(Hz)", "Fac(Hz)", "输出频率(Hz)"},
    MessageTexts{"Pac(W)", "Pac(W)", "Pac(W)", "Pac(W)", "Pac(W)", "输出功率(W)"},
    MessageTexts{"E-Total(kWh)", "E-Gesamt(kWh)", "E-Total(kWh)", "E-Total (kWh)", "E-Totale(kWh)", "总发电量(kWh)"},
    MessageTexts{"E-Today(kWh)", "E-Heute(kWh)", "E-Jour(kWh)", "E-Hoy(kWh)", "E-Today(kWh)", "当天发电量(kWh)"},
    MessageTexts{"h-Total(Hr)", "h-Gesamt(Hr)", "h-Total(Hr)", "h-Total (Hr)", "h-Totali(Hr)", "运行时间(Hr)"},
    MessageTexts{"Vpv1(V)", "Upv1(V)", "Vpv1(V)", "Vpv1(V)", "Vpv1(V)", "PV电压-1(V)"},
    MessageTexts{"Vpv2(V)", "Upv2(V)", "Vpv2(V)", "Vpv2(V)", "Vpv2(V)", "PV电压-2(V)"},
    MessageTexts{"Vpv3(V)", "Upv3(V)", "Vpv3(V)", "Vpv3(V)", "Vpv3(V)", "PV电压-3(V)"},
    MessageTexts{"Ipv1(A)", "Ipv1(A)", "Ipv1(A)", "Ipv1(A)", "Ipv1(A)", "PV电流-1(A)"},
    MessageTexts{"Ipv2(A)", "Ipv2(A)", "Ipv2(A)", "Ipv2(A)", "Ipv2(A)", "PV电流-2(A)"},
    MessageTexts{"Ipv3(A)", "Ipv3(A)", "Ipv3(A)", "Ipv3(A)", "Ipv3(A)", "PV电流-3(A)"},
    MessageTexts{"Ppv1(W)", "Ppv1(W)", "Ppv1(W)", "Ppv1(W)", "Ppv1(W)", "PV功率-1(W)"},
    MessageTexts{"Ppv2(W)", "Ppv2(W)", "Ppv2(W)", "Ppv2(W)", "Ppv2(W)", "PV功率-2(W)"},
    MessageTexts{"Ppv3(W)", "Ppv3(W)", "Ppv3(W)", "Ppv3(W)", "Ppv3(W)", "PV功率-3(W)"},
    MessageTexts{"Iac1(A)", "Iac1(A)", "Iac1(A)", "Iac1(A)", "Iac1(A)", "输出电流-1(A)"},
    MessageTexts{"Iac2(A)", "Iac2(A)", "Iac2(A)", "Iac2(A)", "Iac2(A)", "输出电流-2(A)"},
    MessageTexts{"Iac3(A)", "Iac3(A)", "Iac3(A)", "Iac3(A)", "Iac3(A)", "输出电流-3(A)"},
    MessageTexts{"Vac1(V)", "Uac1(V)", "Vac1(V)", "Vac1(V)", "Vac1(V)", "输出电压-1(V)"},
    MessageTexts{"Vac2(V)", "Uac2(V)", "Vac2(V)", "Vac2(V)", "Vac2(V)", "输出电压-2(V)"},
    MessageTexts{"Vac3(V)", "Uac3(V)", "Vac3(V)", "Vac3(V)", "Vac3(V)", "输出电压-3(V)"},
    MessageTexts{"Temp1(℃)", "Temp1(℃)", "Temp1(℃)", "Temp1(℃)", "Temp1(℃)", "温度-1(℃)"},
    MessageTexts{"Temp2(℃)", "Temp2(℃)", "Temp2(℃)", "Temp2(℃)", "Temp2(℃)", "温度-2(℃)"},
    MessageTexts{"RAD1(W/m^2)", "RAD1(W/m^2)", "RAD1(W/m^2)", "RAD1(W/m^2)", "RAD1(W/m^2)", "光照强度-1(W/m^2)"},
    MessageTexts{"RAD2(W/m^2)", "RAD2(W/m^2)", "RAD2(W/m^2)", "RAD2(W/m^2)", "RAD2(W/m^2)", "光照强度-2(W/m^2)"},
};

// English for English, German for every other language.
const std::array<MessageTexts, 28> kHistoryPrintColumns = {
    MessageTexts{"Time", "Zeit", "Zeit", "Zeit", "Zeit", "Zeit"},
    MessageTexts{"Temp(C)", "Temp(℃)", "Temp(℃)", "Temp(℃)", "Temp(℃)", "Temp(℃)"},
    MessageTexts{"Iac(A)", "Iac(A)", "Iac(A)", "Iac(A)", "Iac(A)", "Iac(A)"},
    MessageTexts{"Vac(V)", "Uac(V)", "Uac(V)", "Uac(V)", "Uac(V)", "Uac(V)"},
    MessageTexts{"Fac(Hz)", "Fac(Hz)", "Fac(Hz)", "Fac(Hz)", "Fac(Hz)", "Fac(Hz)"},
    MessageTexts{"Pac(W)", "Pac(W)", "Pac(W)", "Pac(W)", "Pac(W)", "Pac(W)"},
    MessageTexts{"E-Total(kWh)", "E-Gesamt(kWh)", "E-Gesamt(kWh)", "E-Gesamt(kWh)", "E-Gesamt(kWh)", "E-Gesamt(kWh)"},
    MessageTexts{"E-Today(kWh)", "E-Heute(kWh)", "E-Heute(kWh)", "E-Heute(kWh)", "E-Heute(kWh)", "E-Heute(kWh)"},
    MessageTexts{"h-Total(Hr)", "h-Gesamt(h)", "h-Gesamt(h)", "h-Gesamt(h)", "h-Gesamt(h)", "h-Gesamt(h)"},
    MessageTexts{"Vpv1(V)", "Upv1(V)", "Upv1(V)", "Upv1(V)", "Upv1(V)", "Upv1(V)"},
    MessageTexts{"Vpv2(V)", "Upv2(V)", "Upv2(V)", "Upv2(V)", "Upv2(V)", "Upv2(V)"},
    MessageTexts{"Vpv3(V)", "Upv3(V)", "Upv3(V)", "Upv3(V)", "Upv3(V)", "Upv3(V)"},
    MessageTexts{"Ipv1(A)", "Ipv1(A)", "Ipv1(A)", "Ipv1(A)", "Ipv1(A)", "Ipv1(A)"},
    MessageTexts{"Ipv2(A)", "Ipv2(A)", "Ipv2(A)", "Ipv2(A)", "Ipv2(A)", "Ipv2(A)"},
    MessageTexts{"Ipv3(A)", "Ipv3(A)", "Ipv3(A)", "Ipv3(A)", "Ipv3(A)", "Ipv3(A)"},
    MessageTexts{"Ppv1(W)", "Ppv1(W)", "Ppv1(W)", "Ppv1(W)", "Ppv1(W)", "Ppv1(W)"},
    MessageTexts{"Ppv2(W)", "Ppv2(W)", "Ppv2(W)", "Ppv2(W)", "Ppv2(W)", "Ppv2(W)"},
    MessageTexts{"Ppv3(W)", "Ppv3(W)", "Ppv3(W)", "Ppv3(W)", "Ppv3(W)", "Ppv3(W)"},
    MessageTexts{"Iac1(A)", "Iac1(A)", "Iac1(A)", "Iac1(A)", "Iac1(A)", "Iac1(A)"},
    MessageTexts{"Iac2(A)", "Iac2(A)", "Iac2(A)", "Iac2(A)", "Iac2(A)", "Iac2(A)"},
    MessageTexts{"Iac3(A)", "Iac3(A)", "Iac3(A)", "Iac3(A)", "Iac3(A)", "Iac3(A)"},
    MessageTexts{"Vac1(V)", "Uac1(V)", "Uac1(V)", "Uac1(V)", "Uac1(V)", "Uac1(V)"},
    MessageTexts{"Vac2(V)", "Uac2(V)", "Uac2(V)", "Uac2(V)", "Uac2(V)", "Uac2(V)"},
    MessageTexts{"Vac3(V)", "Uac3(V)", "Uac3(V)", "Uac3(V)", "Uac3(V)", "Uac3(V)"},
    MessageTexts{"Temp1(C)", "Temp1(C)", "Temp1(C)", "Temp1(C)", "Temp1(C)", "Temp1(C)"},
    MessageTexts{"Temp2(C)", "Temp2(C)", "Temp2(C)", "Temp2(C)", "Temp2(C)", "Temp2(C)"},
    MessageTexts{"RAD1(W/m^2)", "RAD1(W/m^2)", "RAD1(W/m^2)", "RAD1(W/m^2)", "RAD1(W/m^2)", "RAD1(W/m^2)"},
    MessageTexts{"RAD2(W/m^2)", "RAD2(W/m^2)", "RAD2(W/m^2)", "RAD2(W/m^2)", "RAD2(W/m^2)", "RAD2(W/m^2)"},
};

const std::array<MessageTexts, 6> kErrorLogColumns = {
    MessageTexts{"Serial No.", "Serien Nr.", "N?de série", "número serie", "Serial No.", "序列号"},
    MessageTexts{"Error Time", "Fehler", "Erreur", "error", "Error Time", "错误时间"},
    MessageTexts{"Recovery Time", "Wiederherstellung", "Récupération", "recuperación", "Recovery Time", "恢复时间"},
    MessageTexts{"Mode", "Betriebsart", "Mode", "modo", "Mode", "状态"},
    MessageTexts{"Error Message", "Fehlermeldung", "Message d'erreurs", "mensaje error", "Error Message", "错误消息"},
    MessageTexts{"Error Value", "Fehlerwert", "Valeur de l'erreur", "valor error", "Error Value", "错误类型"},
};

const std::array<MessageTexts, 6> kErrorLogPrintColumns = {
    MessageTexts{"Serial No.", "Serien Nr.", "N?de série", "número serie", "Serial No.", "序列号"},
    MessageTexts{"Error time", "Fehler", "Erreur", "error", "Error time", "错误时间按"},
    MessageTexts{"Recovery time", "Wiederherstellung", "Récupération", "crecuperación", "Recovery time", "恢复时间"},
    MessageTexts{"Mode", "Betriebsart", "Mode", "modo", "Mode", "状态"},
    MessageTexts{"Error Message", "Fehlermeldung", "Message d'erreurs", "mensaje error", "Error Message", "错误消息"},
    MessageTexts{"Error Value", "Fehlerwert", "Valeur de l'erreur", "valor error", "Error Value", "错误值"},
};

const std::array<std::string_view, 3> kHistoryCsvTitles = {
    "     Time         %cTemp(℃)%cIac(A)                             %cVac(V)%cFac(Hz)%cPac(W)%cE-Total(kWh)                             %cE-Today(kWh)%ch-Total(Hr)%cVpv1(V)%cVpv2(V)                             %cVpv3(V)%cIpv1(A)%cIpv2(A)%cIpv3(A)%cPpv1(W)                             %cPpv2(W)%cPpv3(W)%cIac1(A)%cIac2(A)%cIac3(A)                             %cVac1(V)%cVac2(V)%cVac3(V)%cTemp1(℃)%cTemp2(℃)                             %cRAD1(W/m^2)%cRAD2(W/m^2)",
    "     Time         %cTemp(℃)%cIac(A)                             %cVac(V)%cFac(Hz)%cPac(W)%cE-Total(kWh)                             %cE-Today(kWh)%ch-Total(Hr)%cVpv1(V)%cVpv2(V)                             %cVpv3(V)%cIpv1(A)%cIpv2(A)%cIpv3(A)%cPpv1(W)                             %cPpv2(W)%cPpv3(W)%cTemp1(℃)%cTemp2(℃)%cRAD1(W/m^2)                             %cRAD2(W/m^2)",
    "     Time         %cTemp(℃)%cIac(A)                         %cVac(V)%cFac(Hz)%cPac(W)%cE-Total(kWh)                         %ch-Total(Hr)%cVpv1(V)%cVpv2(V)%cVpv3(V)%cIpv1(A)                         %cIpv2(A)%cIpv3(A)%cPpv1(W)%cPpv2(W)%cPpv3(W)%cTemp1(℃)                         %cTemp2(℃)%cRAD1(W/m^2)%cRAD2(W/m^2)",
};

const MessageTexts kStatusIdleTexts = {"Ready", "Bereit", "Prêt", "Listo", "Pronto", "就绪"};
const std::string_view kCelsiusSign = "℃";
const std::string_view kDegreeCelsius = "°C";

// Where a language has no text of its own it reads the English one; Italian
// has only the texts that read the same in every language.
const std::array<MessageTexts, report::kTextCount> kReportTexts = {
    MessageTexts{"Inverter Report", "Inverter Report", "Rap.  onduleur", "Aviso inversor", "", "逆变器报告"},
    MessageTexts{"Inverter Routine Report", "WR Routinebericht", "Rap. routine onduleur", "Aviso rutina inversor", "", "逆变器正常报告"},
    MessageTexts{"Inverter Warnning Report", "WR Warnbericht", "Rap. alarme onduleur", "Aviso alarma inversor", "", "逆变器警告报告"},
    MessageTexts{"Inverter Fault Report", "WR Fehlerbericht", "Par. défaut onduleur", "Aviso fallo inversor", "", "逆变器错误报告"},
    MessageTexts{"Value", "Value", "Valeur", "Valor", "", "值"},
    MessageTexts{"Description", "Description", "Description", "Descripción", "", "说明"},
    MessageTexts{"Alias Name", "Alias Name", "Alias Name", "Alias Name", "", "逆变器别名"},
    MessageTexts{"Temperature (Max)", "Temperatur (Max)", "Température (Max)", "Temperature (Max)", "", "温度(最大值)"},
    MessageTexts{"Vpv1/2/3 (Max)", "Vpv1/2/3 (Max)", "Vpv1/2/3 (Max)", "Vpv1/2/3 (Max)", "", "PV电压/2/3(最大值)"},
    MessageTexts{"Ipv1/2/3 (Max)", "Ipv1/2/3 (Max)", "Ipv1/2/3 (Max)", "Ipv1/2/3 (Max)", "", "输出电流/2/3 (Max)"},
    MessageTexts{"Ppv1/2/3 (Max)", "Ppv1/2/3 (Max)", "Ppv1/2/3 (Max)", "Ppv1/2/3 (Max)", "Ppv1/2/3 (Max)", "Ppv1/2/3 (Max)"},
    MessageTexts{"Iac1/2/3 (Max)", "Iac1/2/3 (Max)", "Iac1/2/3 (Max)", "Iac1/2/3 (Max)", "Iac1/2/3 (Max)", "Iac1/2/3 (Max)"},
    MessageTexts{"Vac1/2/3 (Max)", "Vac1/2/3 (Max)", "Vac1/2/3 (Max)", "Vac1/2/3 (Max)", "Vac1/2/3 (Max)", "Vac1/2/3 (Max)"},
    MessageTexts{"Iac (Max)", "Iac (Max)", "Iac (Max)", "Iac (Max)", "Iac (Max)", "Iac (Max)"},
    MessageTexts{"Vac (Max)", "Vac (Max)", "Vac (Max)", "Vac (Max)", "Vac (Max)", "Vac (Max)"},
    MessageTexts{"Fac (Max)", "Fac (Max)", "Fac (Max)", "Fac (Max)", "Fac (Max)", "Fac (Max)"},
    MessageTexts{"Pac (Max)", "Pac (Max)", "Pac (Max)", "Pac (Max)", "Pac (Max)", "Pac (Max)"},
    MessageTexts{"Zac (Max)", "Zac (Max)", "Zac (Max)", "Zac (Max)", "Zac (Max)", "Zac (Max)"},
    MessageTexts{"E-Total", "E-Gesamt", "E-Total", "E-Total", "", "总发电量"},
    MessageTexts{"E-Today", "E-Heute", "E jour", "E-Today", "", "当天发电量"},
    MessageTexts{"h-Total", "h-Gesamt", "h-Total", "h-Total", "", "运行时间"},
    MessageTexts{"Mode", "Mode", "Mode", "Modo", "", "状态"},
    MessageTexts{"Error", "Fehlermeldung", "Erreur", "Error", "", "错误"},
    MessageTexts{"Inverter alias name or serial number", "Inverter alias name or serial number", "Nom onduleur ou numéro de série", "Inverter alias name or serial number", "", "逆变器别名或序列号已存在"},
    MessageTexts{"<sup>o</sup>C: Inverter internal temperature", "<sup>o</sup>C: Interne Temp. WR", "<sup>o</sup>C: Température interne Onduleur", "<sup>o</sup>C: Temperatura interna inversor", "", "<sup>o</sup>C：逆变器内部温度"},
    MessageTexts{"V : PV voltage", "V : PV-Spg.", "V : Tension PV", "V : tensiónPV", "", "V : PV电压"},
    MessageTexts{"A : PV current", "A : PV current", "A : courant DC", "A : PV current", "", "A : PV电流"},
    MessageTexts{"W : PV Power", "W : PV-Leistung", "W : Puissance PV", "W : potencia PV", "", "W : PV功率"},
    MessageTexts{"A : Current to grid", "A : Netz-Strom", "A : Courant Grille", "A : intensidad a red", "", "A : 并网电流"},
    MessageTexts{"V : Grid voltage", "V : Netzspg.", "V : tens. Réseau", "V: tensiónred", "", "V : 并网电压"},
    MessageTexts{"Hz : Grid frequency", "Hz : Netzfrequenz", "Hz : Fréquence réseau", "Hz : fréq. réseau", "", "Hz : 频率"},
    MessageTexts{"W : Power to grid", "W : Eingespeiste AC-Leistung", "W : Puissance fournie au réseau", "W : potencia red", "", "W : 并网功率"},
    MessageTexts{"mOhm : Grid impedance", "mOhm : Netz-Impedanz", "mOhm : Impédance réseau", "mOhm : impedancia red", "", "mOhm : 电网阻抗"},
    MessageTexts{"kWh : Total energy to grid", "kWh : Ges. eingespeiste Energie", "kWh : Puissance fournie au réseau", "kWh : energíatotal a red", "", "kWh : 总发电量"},
    MessageTexts{"kWh : Today's energy to grid", "kWh : Heu.eingespeiste Energie", "kWh  : E jour réseau", "kWh : Today's energy to grid", "", "kWh : 当天发电量"},
    MessageTexts{"Hr : Total Operation hours", "h : Ges. Betriebsstunden", "h  : Heures totales de fonctionnement", "Hr : horas totales de operación", "", "Hr : 总工作时间"},
    MessageTexts{"Operation Mode", "Betriebszustand", "Mode de fonctionnement", "Modo Operación", "", "工作状态"},
};

const std::array<VocabTexts, 4> kInvModeTexts = {
    VocabTexts{"Wait", "warten", "En espera", "En espera", "等待"}, // 0
    VocabTexts{"Normal", "Normal", "Normal", "Normal", "正常"}, // 1
    VocabTexts{"Fault", "Fehler", "Défaut", "fallo", "错误"}, // 2
    VocabTexts{"Permanent Fault", "dauerhafter Fehler", "Défaut permanente", "fallo permanente", "永久错误"}, // 3
};

const std::array<VocabTexts, 4> kModemStateTexts = {
    VocabTexts{"Offline", "Offline", "Non connect?", "fuera de linea", "离线"}, // 0
    VocabTexts{"Dialing", "Dialing", "Appel", "llamando", "拨号"}, // 1
    VocabTexts{"Online", "Online", "Connect?", "en linea", "在线"}, // 2
    VocabTexts{"Hangup", "Hangup", "Comm. inter.", "colgar", "挂起"}, // 3
};

const std::array<VocabTexts, 3> kDluLinkStateTexts = {
    VocabTexts{"Offline", "Offline", "Non connect?", "fuera de linea", "离线"}, // 0
    VocabTexts{"Connecting", "Connecting", "Connecting", "Connecting", "连接中"}, // 1
    VocabTexts{"Online", "Online", "Connect?", "en linea", "在线"}, // 2
};

const std::array<VocabTexts, 30> kDataNameTexts = {
    VocabTexts{"Temp-inv", "Temp-inv", "Temp-ond", "Temp-inv", "温度"}, // 0
    VocabTexts{"Iac", "Iac", "Iac", "Iac", "输出电流"}, // 1
    VocabTexts{"Vac", "Uac", "Vac", "Vac", "输出电压"}, // 2
    VocabTexts{"Fac", "Fac", "Fac", "Fac", "频率"}, // 3
    VocabTexts{"Pac", "Pac", "Pac", "Pac", "输出功率"}, // 4
    VocabTexts{"Alarm", "Alarm", "Alarm", "Alarm", "告警码"}, // 5
    VocabTexts{"E-Total", "E-Gesamt", "E-Total", "E-Total", "总发电量"}, // 6
    VocabTexts{"E-Today", "E-Heute", "E-Jour", "E-Hoy", "当天发电量"}, // 7
    VocabTexts{"h-Total", "h-Gesamt", "h-Total", "h-Total", "运行时间"}, // 8
    VocabTexts{"Mode", "Bet.", "Mode", "Mode", "状态信息"}, // 9
    VocabTexts{"Error", "Fehler", "Erreur", "Error", "错误消息"}, // 10
    VocabTexts{"Vpv1", "Upv1", "Vpv1", "Vpv1", "PV电压-1"}, // 11
    VocabTexts{"Vpv2", "Upv2", "Vpv2", "Vpv2", "PV电压-2"}, // 12
    VocabTexts{"Vpv3", "Upv3", "Vpv3", "Vpv3", "PV电压-3"}, // 13
    VocabTexts{"Ipv1", "Ipv1", "Ipv1", "Ipv1", "PV电流-1"}, // 14
    VocabTexts{"Ipv2", "Ipv2", "Ipv2", "Ipv2", "PV电流-2"}, // 15
    VocabTexts{"Ipv3", "Ipv3", "Ipv3", "Ipv3", "PV电流-3"}, // 16
    VocabTexts{"Ppv1", "Ppv1", "Ppv1", "Ppv1", "PV功率-1"}, // 17
    VocabTexts{"Ppv2", "Ppv2", "Ppv2", "Ppv2", "PV功率-2"}, // 18
    VocabTexts{"Ppv3", "Ppv3", "Ppv3", "Ppv3", "PV功率-3"}, // 19
    VocabTexts{"Iac1", "Iac1", "Iac1", "Iac1", "输出电流-1"}, // 20
    VocabTexts{"Iac2", "Iac2", "Iac2", "Iac2", "输出电流-2"}, // 21
    VocabTexts{"Iac3", "Iac3", "Iac3", "Iac3", "输出电流-3"}, // 22
    VocabTexts{"Vac1", "Uac1", "Vac1", "Vac1", "输出电压-1"}, // 23
    VocabTexts{"Vac2", "Uac2", "Vac2", "Vac2", "输出电压-2"}, // 24
    VocabTexts{"Vac3", "Uac3", "Vac3", "Vac3", "输出电压-3"}, // 25
    VocabTexts{"Temp1", "Temp1", "Temp1", "Temp1", "温度-1"}, // 26
    VocabTexts{"Temp2", "Temp2", "Temp2", "Temp2", "温度-2"}, // 27
    VocabTexts{"RAD1", "RAD1", "RAD1", "RAD1", "光照强度-1"}, // 28
    VocabTexts{"RAD2", "RAD2", "RAD2", "RAD2", "光照强度-2"}, // 29
};

const std::array<VocabTexts, 8> kGroupChannelTexts = {
    VocabTexts{"Pac", "Pac", "Pac", "Pac", "输出功率"}, // 0
    VocabTexts{"E-Total", "E-Gesamt", "E-Total", "E-Total", "总发电量"}, // 1
    VocabTexts{"E-Today", "E-Heute", "E jour", "E-hoy", "当天发电量"}, // 2
    VocabTexts{"Operation Time", "Betriebszeit", "tps Op.", "tiemp. op.", "工作时间"}, // 3
    VocabTexts{"Mode", "Betriebsart", "Mode", "modo", "状态信息"}, // 4
    VocabTexts{"Error", "Fehler", "Erreur", "error", "错误信息"}, // 5
    VocabTexts{"Detected", "gefunden", "Détect?", "detectado", "已侦测"}, // 6
    VocabTexts{"Registered", "registriert", "Enregistr?", "registrado", "重注册"}, // 7
};

const std::array<VocabTexts, 4> kPeriodTexts = {
    VocabTexts{"Daily", "Tag", "Quotid", "díario", "日"}, // 0
    VocabTexts{"Weekly", "Woche", "Hebdo", "semanal", "周"}, // 1
    VocabTexts{"Monthly", "Monat", "Menseul", "mensual", "月"}, // 2
    VocabTexts{"Yearly", "Jahr", "Annuel", "anualment", "年"}, // 3
};

const std::array<ErrorBitTexts, 32> kErrorBitTexts = {
    ErrorBitTexts{"GFCI ckt fails", "Die FI-Detektion ist abnormal", "残余电流侦测失效"}, // 0
    ErrorBitTexts{"DC sensor fails", "Der DC Sensor ist abnormal", "输出传感器侦测失效"}, // 1
    ErrorBitTexts{"Ref 2.5V fails", "Die 2,5V Referenz Spg. ist abnormal", "参考电压异常"}, // 2
    ErrorBitTexts{"DC inj. differs for M-S", "Differenz Messung zw. Master undSlave für  für DC-Ausgangsstrom", "主副CPU检测的输出直流分量不一致"}, // 3
    ErrorBitTexts{"Ground I differs for M-S", "Differenz Messung zw. Master undSlave für  für FI", "主副CPU检测的残余电流不一致"}, // 4
    ErrorBitTexts{"Bus-Low-Fail", "DC-Bus Spg. zu gering", "直流母线电压过低"}, // 5
    ErrorBitTexts{"Bus-High-Fail", "DC-Bus Spg. zu hoch", "直流母线电压过高"}, // 6
    ErrorBitTexts{"Device-Fault", "WR-Fehler", "设备异常"}, // 7
    ErrorBitTexts{"Delta Z high", "Delta Netz-Impedanz zu hoch", ""}, // 8
    ErrorBitTexts{"No-Utility", "Keine Netzspg. Detektiert", "无市电"}, // 9
    ErrorBitTexts{"Ground I high", "Fehlerstrom zu hoch", "接地电流过高"}, // 10
    ErrorBitTexts{"DC BUS fails", "DC BUS Fehler", ""}, // 11
    ErrorBitTexts{"M-S Version Fail", "Unpassende Master Slave Firmware Version", ""}, // 12
    ErrorBitTexts{"Temperature high", "Interne Temperatur zu hoch", "过温"}, // 13
    ErrorBitTexts{"Test Fail", "AutoTest fehlgeschlagen", "自动测试"}, // 14
    ErrorBitTexts{"Vpv high", "DC-Spg. ist zu hoch", "输入过压"}, // 15
    ErrorBitTexts{"FanLock-Warning", "Lüfter blockiert", "风扇锁定"}, // 16
    ErrorBitTexts{"Vac out of range", "Die gemessene Netzspg. ist  ausserhalb des zul. Bereichs", "输出过压"}, // 17
    ErrorBitTexts{"PV insulation low", "Der Isol.Widerstand zw. Modul und Erde ist zu klein", "绝缘阻抗过低"}, // 18
    ErrorBitTexts{"DC injection high", "Die DC-Einspeisung in das Netz ist zu gross", "输出直流分量过高"}, // 19
    ErrorBitTexts{"Fac,Zac,Vac differs for M-S", "Differenz zw. Master und Slave für Fac, Uac, Zac", "主副CPU检测的输出电压、频率不一致"}, // 20
    ErrorBitTexts{"Zac differs for M-S", "Differenz zw. Master und Slave für Netz-Impedanz", ""}, // 21
    ErrorBitTexts{"Fac differs for M-S", "Differenz zw. Master und Slave für Netzfrequenz", "主副CPU检测的输出频率不一致"}, // 22
    ErrorBitTexts{"Vac differs for M-S", "Differenz zw. Master und Slave für Netzspg.", "主副CPU检测的输出电压不一致"}, // 23
    ErrorBitTexts{"MemFull-Warning", "Speicher voll", ""}, // 24
    ErrorBitTexts{"AC relay fails", "Test des Ausgangsrelays fehlgeschlagen", "输出继电器检测失败"}, // 25
    ErrorBitTexts{"Zac-Slave out of range", "Zac Slave out of range", ""}, // 26
    ErrorBitTexts{"Zac-Master out of range", "Die gemessene Netz-Impedanz ist ausserhalb des zul. Bereichs", ""}, // 27
    ErrorBitTexts{"Fac-Slave out of range", "Fac-Slave out of range", ""}, // 28
    ErrorBitTexts{"Fac-Master out of range", "Die gemessene Frequenz ist ausserhalb des zul?ssigen Bereichs", "过频"}, // 29
    ErrorBitTexts{"EEPROM fails", "EEPROM Lese- oder Schreibfehler", "EEPROM 读写失败"}, // 30
    ErrorBitTexts{"Comm fails between M-S", "Kommunikation zwischen den Microcontrollern ist fehlgeschlagen", "主副CPU通讯失败"}, // 31
};

const std::array<VocabTexts, 32> kShortErrorBitTexts = {
    VocabTexts{"GFCI Failure", "FI Fehler", "Défaut GFCI ckt", "El circuito GFCI  no esta normal", "残余电流侦测失效(GFCI Failure)"}, // 0
    VocabTexts{"AC HCT Failure", "DC Sensor Fehler", "Défaut capteur CC", "El sensor CC no esta normal", "输出传感器侦测失效(AC HCT Failure)"}, // 1
    VocabTexts{"Ref. Vol. Fault", "Fehlfunktion Uref", "Défaut Ref 2.5V", "La referencia interior 2.5 V no esta normal", "参考电压异常(Ref. Vol. Fault)"}, // 2
    VocabTexts{"Consistent Fault", "Diff. zw. M-S für DC-Anteil", "Courant CC différent entre M-S", "Medidas diferentes de intensidad CC en Maestro y Esclavo", "主副CPU检测的输出直流分量不一致(Consistent Fault)"}, // 3
    VocabTexts{"Consistent Fault", "Diff. zw. M-S für Fehlerstrom", "Courant GFCI différent entre M-S", "Medidas diferentes de GFCI en Maestro y Esclavo", "主副CPU检测的残余电流不一致(Consistent Fault)"}, // 4
    VocabTexts{"Low DC Bus", "Udc Bus zu klein", "Tension BUS CC trop basse", "Tension Bus CC es demasiado baja", "直流母线电压过低(Low DC Bus)"}, // 5
    VocabTexts{"High DC Bus", "Udc Bus zu hoch", "Tension BUS CC trop haute", "Tension Bus CC es demasiado alta", "直流母线电压过高(High DC Bus)"}, // 6
    VocabTexts{"Device Fault", "WR-Fehler", "Défaut Appareil", "Defecto dispositivo", "逆变器异常(Device Fault)"}, // 7
    VocabTexts{"", "Delta Z zu hoch", "Delta Z trop élev?", "La impedancia Delta de red es demasiado alta", ""}, // 8
    VocabTexts{"Utility Loss", "Kein Netz", "Réseau absent", "No se detecta tension en la red", "无市电(Utility Loss)"}, // 9
    VocabTexts{"Ground I Fault", "Fehlerstrom zu hoch", "Courant de terre trop élev?", "Intensidad de tierra demasiado alta", "接地电流过高(Ground Fault)"}, // 10
    VocabTexts{"", "DC BUS Fehler", "Défaut BUS CC", "El Bus CC no es correcto", ""}, // 11
    VocabTexts{"", "Master / Slave Firmware Version passt nicht", "", "", ""}, // 12
    VocabTexts{"Over Temperature", "ubertemperatur", "Température élevée", "La temperatura interna es alta", "逆变器温度过高(Over Temperature)"}, // 13
    VocabTexts{"Auto Test", "AutoTest fehlgeschlagen", "AutoTest failed", "AutoTest failed", "自动测试(Auto Test)"}, // 14
    VocabTexts{"PV Over Voltage", "DC-uberspannung", "Vpv trop élevée", "La tension PV es demasiado alta", "输入电压过高(PV Over Voltage)"}, // 15
    VocabTexts{"Fan Lock", "Lufter blockiert", "", "", "风扇锁定(Fan Lock)"}, // 16
    VocabTexts{"Vac Failure", "Uac auβerhalb des zul. Bereichs", "Vac hors plage", "La mediida de tension CA esta fuera de rango", "输出电压过高(Vac Failure)"}, // 17
    VocabTexts{"Isolation Fault", "DC Isolationswiderstand zu klein", "Isolation PV trop basse", "La resistencia de aislamiento a tierra PV es demasiado baja", "绝缘阻抗过低(Isolation Fault)"}, // 18
    VocabTexts{"DC INJ High", "DC-Anteil zu hoch", "Injection CC trop haute", "La inyección de CC a la red es demasiado alta", "输出直流分量过高(DC INJ High)"}, // 19
    VocabTexts{"Consistent Fault", "Diff. zw. M-S fur Fac, Uac, oder Zac", "Zac différent entre M-S", "Diferentes medidas de impedancia de red en Maestro y Esclavo", "主副CPU检测的输出电压、频率不一致(Consistent Fault)"}, // 20
    VocabTexts{"", "Diff. zw. M-S fur Netzimpedanz", "Different measurements between Master and Slave for dl, Fac, Uac or Zac", "Different measurements between Master and Slave for dl, Fac, Uac or Zac", ""}, // 21
    VocabTexts{"Consistent Fault", "Diff. zw. M-S fur Netzfrequenz", "Fac différent entre M-S", "Diferentes medidas de frecuencia de red en Maestro y Esclavo", "主副CPU检测的输出频率不一致(Consistent Fault)"}, // 22
    VocabTexts{"Consistent Fault", "Diff. zw. M-S fur Netzspannung ", "Vac différent entre M-S", "Diferentes medidas de tension de red en Maestro y Esclavo", "主副CPU检测的输出电压不一致(Consistent Fault)"}, // 23
    VocabTexts{"", "Speicher voll", "", "", ""}, // 24
    VocabTexts{"Relay-Check Fail", "AC Relais Fehler", "Défaut relais AC", "Fallo test rel?CA", "输出继电器检测失败(Relay-Check Fail)"}, // 25
    VocabTexts{"", "The slave impedance is out of tolerable range", "", "", ""}, // 26
    VocabTexts{"", "Zac ausserhalb des zul. Bereichs", "Zac hors plage", "La medida de impedancia CA esta fuera de rango", ""}, // 27
    VocabTexts{"", "The slave-frequency is out of tolerable range", "", "", ""}, // 28
    VocabTexts{"Fac Failure", "Fac ausserhalb des zul. Bereichs", "Fac hors plage", "La frecuencia esta fuera de rango", "输出频率过高(Fac Failure)"}, // 29
    VocabTexts{"EEPROM R/W Fail", "EEPROM Fehler", "Défaut EEPROM", "Error de lectura o escritura de EEPROM", "EEPROM读写失败(EEPROM R/W Fail)"}, // 30
    VocabTexts{"SCI Failure", "CPU Fehlfunktion", "Echec comm entre M-S", "Falllo de comunicación entre Maestro y  Esclavo", "主副CPU通讯失败(SCI Failure)"}, // 31
};

const std::array<DataItemLabel, 36> kDataItemLabels = {{
    Named(0, 0, " (°C)"),
    Named(1, 11, " (V)"),
    Named(2, 12, " (V)"),
    Named(3, 13, " (V)"),
    Named(4, 14, " (A)"),
    Named(5, 15, " (A)"),
    Named(6, 16, " (A)"),
    Named(8, 6, " (kWh)"),
    Named(72, 6, " (kWh)"),
    Named(136, 6, " (kWh)"),
    Named(200, 6, " (kWh)"),
    Named(10, 8, " (h)"),
    Named(74, 8, " (h)"),
    Named(11, 4, " (W)"),
    Named(68, 4, " (W)"),
    Named(132, 4, " (W)"),
    Named(196, 4, " (W)"),
    Named(13, 7, " (kWh)"),
    Own(32, Everywhere("Temp1 (℃)")),
    Own(33, Everywhere("Temp2 (℃)")),
    Own(34, Everywhere("RAD1 W/m^2")),
    Own(35, Everywhere("RAD2 W/m^2")),
    Named(49, 17, " (W)"),
    Named(50, 18, " (W)"),
    Named(51, 19, " (W)"),
    Own(64, VocabTexts{"Vpv (V)", "Upv (V)", "Vpv (V)", "Vpv (V)", "Vpv (V)"}),
    Named(65, 1, " (A)"),
    Named(66, 2, " (V)"),
    Named(67, 3, " (Hz)"),
    Named(131, 3, " (Hz)"),
    Named(195, 3, " (Hz)"),
    Named(69, 5, " "),
    Named(129, 21, " (A)"),
    Named(130, 24, " (V)"),
    Named(193, 22, " (A)"),
    Named(194, 25, " (V)"),
}};

const std::array<DataItemLabel, 32> kGroupGraphLabels = {{
    Own(0, Everywhere("Temp (℃)")),
    EnDe(1, "Vpv1 (V)", "Upv1 (V)"),
    EnDe(2, "Vpv2 (V)", "Upv2 (V)"),
    EnDe(3, "Vpv3 (V)", "Upv3 (V)"),
    Own(4, Everywhere("Ipv1 (A)")),
    Own(5, Everywhere("Ipv2 (A)")),
    Own(6, Everywhere("Ipv3 (A)")),
    EnDe(8, "E-Total (kWh)", "E-Gesamt (kWh)"),
    EnDe(72, "E-Total (kWh)", "E-Gesamt (kWh)"),
    EnDe(136, "E-Total (kWh)", "E-Gesamt (kWh)"),
    EnDe(200, "E-Total (kWh)", "E-Gesamt (kWh)"),
    EnDe(10, "h-Total (Hr)", "h-Gesamt (h)"),
    EnDe(74, "h-Total (Hr)", "h-Gesamt (h)"),
    Own(11, Everywhere("Pac (W)")),
    Own(68, Everywhere("Pac (W)")),
    Own(132, Everywhere("Pac (W)")),
    Own(196, Everywhere("Pac (W)")),
    EnDe(13, "E-Today (kWh)", "E-Heute(kWh)"),
    Own(49, Everywhere("Ppv1 (W)")),
    Own(50, Everywhere("Ppv2 (W)")),
    Own(51, Everywhere("Ppv3 (W)")),
    EnDe(64, "Vpv (V)", "Upv (V)"),
    Own(65, Everywhere("Iac (A)")),
    EnDe(66, "Vac (V)", "Uac (V)"),
    Own(67, Everywhere("Fac (Hz)")),
    Own(131, Everywhere("Fac (Hz)")),
    Own(195, Everywhere("Fac (Hz)")),
    Own(69, Everywhere("Alarm Code")),
    Own(129, Everywhere("Iac2 (A)")),
    EnDe(130, "Vac2 (V)", "Uac2 (V)"),
    Own(193, Everywhere("Iac3 (A)")),
    EnDe(194, "Vac3 (V)", "Uac3 (V)"),
}};

const std::string_view kGroupGraphOtherLabel = "Unknow";

} // namespace lang
