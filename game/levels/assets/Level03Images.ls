// The image tables of level 3's loader: the codes of the images it makes from each of its five
// atlases in creation order (the hero's "pondo" and the rival's "grob" ahead of the three scene
// atlases), the further codes a texture-name table knows, the codes whose texture is not the code
// followed by "0000" (images sharing a texture), the animations its collection step packs, the two
// characters' source files and the loader's console lines. assetgen's manifest of the level
// (game/packs/make_level03.py) reads these lists too.
package pondwick.levels.assets {
  public class Level03Images {
    private static const GROUP_1:Array = [
      "cPmk1", "cPmk2", "cPmk3", "cPmk4", "cPmu", "cPj", "cbK", "cbL", "cRba", "cRbb", "cor", "col", "cba", "cbb",
      "cbc", "cbd", "cbe", "cbf", "cbg", "cbh", "cbi", "cbj", "cs", "ct", "ctb", "ctc", "ct2", "cc", "ccz", "cc3",
      "cp", "cp2", "cpu", "cpu2", "cpv", "cpvz", "cps", "cps2", "cps2z", "cps3", "cps3z", "cpz2z", "cpz1", "cpz2",
      "cpv4", "cra", "crar", "crb", "crbr", "crc", "crd", "cre", "crer", "crf", "crfr", "crg", "crgr", "crh", "crhr",
      "cri", "crir", "crj", "crjr", "crk", "crkr", "crl", "crl2", "crl3", "crl4", "crl5", "crm", "crmr", "crm2",
      "crm3", "crm3r", "crm4", "crm5", "crm6", "crm7", "crn", "crn2", "crn3", "cro", "cro2", "crp", "crpr", "cna",
      "cma", "cnb", "cmb", "cnc", "cnd", "cne", "cnf", "cng", "cnh", "cni", "cnj", "cmj", "cnk", "ks", "kt", "ku",
      "ko", "kor", "kn", "kz", "ky", "kp", "kp2", "kp3", "kp4", "ka", "kb", "kc", "kd", "ke", "kf", "kg", "kh", "ki",
      "kj", "kk", "kl", "p", "ps"];
    private static const GROUP_2:Array = ["zr", "zrb", "z1", "z2", "z3", "z4", "z1b", "z2b", "z3b", "z4b"];
    private static const GROUP_3:Array = [
      "str1", "str2", "str3", "str_s", "ct_s", "cs_r1", "cs_r2", "nap", "t_strom1", "t_strom2"];
    private static const GROUP_4:Array = ["pozadi", "pozadi2", "pozc", "pozd"];
    private static const GROUP_5:Array = ["napC"];
    // The scene atlas's table also names a background and a counter button that it makes no image of.
    private static const EXTRA_3:Array = ["pozadi", "t_tresen"];
    private static const SHARED_1:Object = {
      "cPmk2": "cPmk10000", "cPmk3": "cPmk10000", "cPmk4": "cPmk10000", "cor": "panenka0000", "col": "panenka0000",
      "cba": "bulva1a0000", "cbb": "bulva1b0000", "cbc": "bulva2a0000", "cbd": "bulva2b0000", "cbe": "bulva3a0000",
      "cbf": "bulva3b0000", "cbg": "bulva4a0000", "cbh": "bulva4b0000", "cbi": "bulva8a0000", "cbj": "bulva8b0000",
      "cs": "stin0000", "ct": "trup_cepice0000", "ctb": "trup_cepice_zadek0000", "ctc": "trup_cepice_zarazeny20000",
      "ct2": "trup0000", "cc": "cepice10000", "ccz": "cepice1zadni0000", "cc3": "cepice30000",
      "cp": "pusa_normal0000", "cp2": "pusa_normal20000", "cpu": "pusa_udiv10000", "cpu2": "pusa_udiv20000",
      "cpv": "pusa_velka10000", "cpvz": "pusa_velka1z0000", "cps": "pusa_usmev0000", "cps2": "pusa_usmev20000",
      "cps2z": "pusa_usmev2z0000", "cps3": "pusa_usmev30000", "cps3z": "pusa_usmev3z0000",
      "cpz2z": "pusa_zamracena02zuby0000", "cpz1": "pusa_zamracena010000", "cpz2": "pusa_zamracena020000",
      "cpv4": "pusa_velka40000", "cra": "ruka1a0000", "crar": "ruka1a0000", "crb": "ruka1b0000",
      "crbr": "ruka1b0000", "crc": "ruka11a_beh0000", "crd": "ruka11b_beh0000", "cre": "ruka2a0000",
      "crer": "ruka2a0000", "crf": "ruka2b0000", "crfr": "ruka2b0000", "crg": "ruka30000", "crgr": "ruka30000",
      "crh": "ruka40000", "crhr": "ruka40000", "cri": "ruka100000", "crir": "ruka100000", "crj": "ruka120000",
      "crjr": "ruka120000", "crk": "ruka10b0000", "crkr": "ruka10b0000", "crl": "ruka10_ukazuje0000",
      "crl2": "ruka1a_ukazuje0000", "crl3": "ruka2a_ukazuje0000", "crl4": "ruka2a_ukazuje20000",
      "crl5": "ruka2a_placa0000", "crm": "ruka1a_drzeni0000", "crmr": "ruka1a_drzeni0000",
      "crm2": "ruka1a_drzeni20000", "crm3": "ruka1b_drzeni0000", "crm3r": "ruka1b_drzeni0000",
      "crm4": "ruka1b_drzeni20000", "crm5": "ruka2a_drzeni0000", "crm6": "ruka2b_drzeni10000",
      "crm7": "ruka111_drzeni0000", "crn": "ruka2a_tukani0000", "crn2": "ruka1a_tukani0000",
      "crn3": "ruka1b_tukani0000", "cro": "ruka_ohnutab10000", "cro2": "ruka_ohnutab20000", "crp": "ruka70000",
      "crpr": "ruka70000", "cna": "noha1a0000", "cma": "noha1a0000", "cnb": "noha1b0000", "cmb": "noha1b0000",
      "cnc": "noha3_dlouha0000", "cnd": "noha_beh1a0000", "cne": "noha_beh1b0000", "cnf": "noha3_dlouha0000",
      "cng": "noha2_dlouha0000", "cnh": "noha4_dlouha0000", "cni": "noha5_dlouha0000", "cnj": "noha_ohnutaA10000",
      "cmj": "noha_ohnutaA10000", "cnk": "noha_ohnutaB10000", "ks": "kstin0000", "kt": "ktrup10000",
      "ku": "ktrup20000", "ko": "koko10000", "kor": "koko10000", "kn": "koko10000", "kz": "koko_z0000",
      "ky": "koko_z0000", "kp": "kpusa10000", "kp2": "kpusa20000", "kp3": "kpusa_udiv0000", "kp4": "kpusa_usmev0000",
      "ka": "knoha10000", "kb": "knoha10000", "kc": "knoha20000", "kd": "knoha20000", "ke": "knoha30000",
      "kf": "knoha30000", "kg": "knoha4a0000", "kh": "knoha4b0000", "ki": "knoha50000", "kj": "kocas10000",
      "kk": "kocas30000", "kl": "kocas20000", "p": "plod10000", "ps": "stin0000"};
    private static const SHARED_2:Object = {
      "zr": "zpaze0000", "zrb": "zpaze0000", "z1": "zprst10000", "z1b": "zprst10000", "z2": "zprst20000",
      "z2b": "zprst20000", "z3": "zprst30000", "z3b": "zprst30000", "z4": "zprst40000", "z4b": "zprst40000"};
    private static const SHARED_3:Object = {
      "ct_s": "telo_splacle0000", "cs_r1": "stin_ruka0000", "cs_r2": "stin_ruka0000", "nap": "napis0000"};
    // The two pictures of the far background show one texture.
    private static const SHARED_4:Object = {"pozd": "pozc0000"};
    // The characters' atlases come from files named after them.
    private static const SOURCE_FILES:Object = {"pondo": "Pdw_sn_60fps", "grob": "Grobbel"};
    // The loader reports neither its finished queue, the scene's start nor the images made, but its
    // collection's end.
    private static const CONSOLE_LINES:Object = {
      "loadQueueFinish": "", "startScene": "", "createImages": "", "endCollection": "Assets03Tree endCollection"};
    // The level's animations, under its folder; then the hero's stand and idles and the achievement
    // animations every level shares.
    private static const ANIMATIONS:Array = [
      "s03uvod", "s03tresen", "s03strom1", "s03strom2", "s03finale", "s03finale_chn", "s03napoveda1", "s03napoveda2",
      "s03napoveda3", "s03strom_statik", "s03strom_statik2"];
    private static const SHARED_ANIMATIONS:Array = [
      "pondo_sn_stoj", "s00p1", "s00p2", "s00p3", "s00p4", "s00p5", "s00p6", "s00p7", "s00p8", "s00p9", "s00p10",
      "s00p11", "s00p12", "s00p13", "s00p14", "s00p15", "s00p16", "s00p17", "s00p18", "s00p19", "s00p20",
      "s33_achi00", "s33_achi01", "s33_achi02", "s33_achi03", "s33_achi04", "s33_achi05", "s33_achi06", "s33_achi07",
      "s33_zisk"];

    // The background covers the whole screen and is opaque: drawn without blending, it is written once
    // instead of read and blended over the cleared screen.
    private static const SETTINGS:Object = {"pozadi": {"blendMode": "none"}};
    private static var _table:LevelImageTable;

    public static function get table():LevelImageTable {
      if (_table == null) {
        _table = new LevelImageTable([GROUP_1, GROUP_2, GROUP_3, GROUP_4, GROUP_5], [[], [], EXTRA_3, [], []],
                                     [SHARED_1, SHARED_2, SHARED_3, SHARED_4, {}], SETTINGS, ANIMATIONS, SHARED_ANIMATIONS,
                                     SOURCE_FILES, CONSOLE_LINES);
      }
      return _table;
    }
  }
}
