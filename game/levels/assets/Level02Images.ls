// The image tables of level 2's loader: the codes of the images it makes from the hero's atlas
// ("pondo": the hero's parts and the other characters' parts) and from the rival's ("grob"), in
// creation order; the further codes the hero atlas's texture-name table knows; the codes whose
// texture is not the code followed by "0000" (images sharing a texture, two swapped tail pictures,
// the two whole-hero pictures); the full-screen background drawn from a texture of its own; and the
// animations its collection step packs. assetgen's manifest of the level (game/packs/make_level02.py)
// reads these lists too.
package pondwick.levels.assets {
  public class Level02Images {
    private static const GROUP_1:Array = [
      "cPmu", "cPj", "bulva7a", "bulva7b", "ruka11a_beh_drzeni", "ruka11b_beh_drzeni", "stin", "trup_cepice",
      "trup_cepice_zadek", "trup_cepice_zarazeny2", "trup", "cepice1", "cepice1zadni", "cepice3", "pusa_udiv1",
      "pusa_udiv2", "pusa_velka1", "pusa_velka1z", "pusa_usmev", "pusa_usmev2", "pusa_usmev2z", "pusa_usmev3",
      "pusa_usmev3z", "pusa_zamracena02zuby", "pusa_zamracena01", "ruka11a_beh", "ruka11b_beh", "ruka2b",
      "ruka10_ukazuje", "ruka1a_ukazuje", "ruka2a_ukazuje", "ruka1a_drzeni", "ruka1a_drzeni2", "ruka1b_drzeni",
      "ruka1b_drzeni2", "ruka2a_drzeni", "ruka111_drzeni", "noha_ohnutaB1", "noha1b", "noha_beh1a", "noha_beh1b",
      "ktrup1", "ktrup2", "kpusa1", "kpusa2", "kpusa_udiv", "kpusa_usmev", "knoha4a", "knoha4b", "knoha5", "kocas1",
      "kstin", "nakr",
      "cPmk1", "cPmk2", "cPmk3", "cPmk4", "panenkaR", "panenkaL", "bulvaR", "bulvaL", "bulva01A", "bulva01B",
      "bulva02A", "bulva02B", "bulva03A", "bulva03B", "bulva04A", "bulva04B", "bulva08A", "bulva08B", "pusa", "pusa2",
      "ruka1a", "ruka1a1", "ruka1b", "ruka1b1", "ruka2a", "ruka2a1", "ruka10", "ruka10r", "ruka2b_drzeni",
      "noha_ohnutaA1", "noha_ohnutaA1b", "noha1a", "noha1a1", "tstin", "tplod", "koko1r", "koko1l", "kokozr",
      "kokozl", "knoha1", "knoha1b", "knoha2", "knoha2b", "knoha3", "knoha3b", "kocas2", "kocas3", "nak1", "nak2",
      "nak3", "nak4", "nak5"];
    private static const GROUP_2:Array = ["zpaze", "zprst1", "zprst2", "zprst3", "zprst4", "zprst5", "helc", "hels"];
    // The hero atlas also names the whole-hero pictures, which level 2 makes no image of.
    private static const EXTRA_1:Array = ["oci", "telo03"];
    private static const SHARED_1:Object = {
      "cPmk1": "cPmk10000", "cPmk2": "cPmk10000", "cPmk3": "cPmk10000", "cPmk4": "cPmk10000",
      "panenkaR": "panenka0000", "panenkaL": "panenka0000", "bulvaR": "bulva0000", "bulvaL": "bulva0000",
      "bulva01A": "bulva1a0000", "bulva01B": "bulva1b0000", "bulva02A": "bulva2a0000", "bulva02B": "bulva2b0000",
      "bulva03A": "bulva3a0000", "bulva03B": "bulva3b0000", "bulva04A": "bulva4a0000", "bulva04B": "bulva4b0000",
      "bulva08A": "bulva8a0000", "bulva08B": "bulva8b0000", "pusa": "pusa_normal0000", "pusa2": "pusa_normal20000",
      "ruka1a": "ruka1a0000", "ruka1a1": "ruka1a0000", "ruka1b": "ruka1b0000", "ruka1b1": "ruka1b0000",
      "ruka2a": "ruka2a0000", "ruka2a1": "ruka2a0000", "ruka10": "ruka100000", "ruka10r": "ruka100000",
      "ruka2b_drzeni": "ruka2b_drzeni10000", "noha_ohnutaA1": "noha_ohnutaA10000", "noha_ohnutaA1b": "noha_ohnutaA10000",
      "noha1a": "noha1a0000", "noha1a1": "noha1a0000", "oci": "PW_oci", "telo03": "PW_telo03", "tstin": "stin0000",
      "tplod": "plod10000", "koko1r": "koko10000", "koko1l": "koko10000", "kokozr": "koko_z0000", "kokozl": "koko_z0000",
      "knoha1": "knoha10000", "knoha1b": "knoha10000", "knoha2": "knoha20000", "knoha2b": "knoha20000",
      "knoha3": "knoha30000", "knoha3b": "knoha30000", "kocas2": "kocas30000", "kocas3": "kocas20000",
      "nak1": "nak10000", "nak2": "nak10000", "nak3": "nak10000", "nak4": "nak10000", "nak5": "nak10000"};
    private static const BACKGROUND:String = "pozadi";
    // The loader's end names its collection's end too.
    private static const CONSOLE_LINES:Object = {"endCollection": "Assets02Pimbel endCollection"};
    // The level's animations, under its folder; then the hero's walks, stands and turns, his idles and
    // the achievement animations every level shares.
    private static const ANIMATIONS:Array = [
      "s02pim_prichod", "s02pim_unik", "s02pim_krok", "s02pim_stoj", "s02pim_beh", "s02pim_nazadni", "s02pim_skok",
      "s02pim_plod_beh", "s02pim_plod_zastaveni", "s02pim_plod_sebrani", "s02pim_plod_zastaveni2",
      "s02pim_plod_sebrani2", "s02pim_finale", "s02tresen", "s02uvod01", "s02tresen_postavani", "s02tresen_naraz",
      "s02tresen_skok", "s02tresen_sebrani", "s02napoveda1", "s02napoveda2R", "s02napoveda2L", "s02napoveda3R",
      "s02napoveda3L", "s02_napoveda_cedule_pad", "s02_napoveda_cedule_static"];
    private static const SHARED_ANIMATIONS:Array = [
      "pondo_beh_usmev", "pondo_chuze01_usmev", "pondo_beh", "pondo_beh_zamraceny", "pondo_beh_nastvany",
      "pondo_beh_nastvany2", "pondo_chuze02", "pondo_chuze02_zamraceny", "pondo_chuze02_nastvany", "pondo_chuze01",
      "pondo_chuze01_zamraceny", "pondo_chuze01_nastvany", "stoj", "stoj_zamraceny", "stoj_nastvany", "pondo_otoceni",
      "pondo_otoceni_zamraceny", "pondo_otoceni_nastvany", "pondo_zastaveni", "pondo_zastaveni_zamraceny",
      "pondo_zastaveni_nastvany", "pondo_krok", "pondo_krok_zamraceny", "pondo_krok_nastvany", "pondo_couvnuti",
      "pondo_couvnuti_zamraceny", "pondo_couvnuti_nastvany",
      "s00pu1", "s00pu2", "s00pu3", "s00pu4", "s00pu5", "s00pu6", "s00pu7", "s00pu8", "s00pu9", "s00pu10", "s00pu11",
      "s00pu12", "s00pu13", "s00pu14", "s00pu15", "s00pu16", "s00pu17", "s00pu18", "s00pu19", "s00pu20",
      "s33_achi00", "s33_achi01", "s33_achi02", "s33_achi03", "s33_achi04", "s33_achi05", "s33_achi06", "s33_achi07",
      "s33_zisk"];

    private static var _table:LevelImageTable;

    public static function get table():LevelImageTable {
      if (_table == null) {
        _table = new LevelImageTable([GROUP_1, GROUP_2], [EXTRA_1, []], [SHARED_1, {}], {}, ANIMATIONS,
                                     SHARED_ANIMATIONS, null, CONSOLE_LINES, BACKGROUND);
      }
      return _table;
    }
  }
}
