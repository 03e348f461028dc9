// The image tables of level 4's loader: the codes of the images it makes from each of its three
// atlases ("pondo" the hero's, "scena" the scene's with the background "pozadi", "scena2" the pool's
// further pictures and the context buttons), in creation order; the further codes the hero's
// texture-name table knows; the codes whose texture is not the code followed by "0000" (images
// sharing a texture); the settings of particular images; the source files of the atlases; the
// loader's own console lines; and the animations its collection step packs. assetgen's manifest of
// the level (game/packs/make_level04.py) reads these lists too.
package pondwick.levels.assets {
  public class Level04Images {
    private static const GROUP_1:Array = [
      "cPmu", "cPj", "bulva7a", "bulva7b", "ruka11a_beh_drzeni", "ruka11b_beh_drzeni", "stin", "trup_cepice",
      "trup_cepice_zadek", "trup_cepice_zarazeny2", "trup", "cepice1", "cepice1zadni", "cepice3", "pusa_udiv1",
      "pusa_udiv2", "pusa_velka1", "pusa_velka1z", "pusa_usmev", "pusa_usmev2", "pusa_usmev2z", "pusa_usmev3",
      "pusa_usmev3z", "pusa_zamracena02zuby", "pusa_zamracena01", "ruka11a_beh", "ruka11b_beh", "ruka2b",
      "ruka10_ukazuje", "ruka1a_ukazuje", "ruka2a_ukazuje", "ruka1a_drzeni", "ruka1a_drzeni2", "ruka1b_drzeni",
      "ruka1b_drzeni2", "ruka2a_drzeni", "ruka111_drzeni", "noha_ohnutaB1", "noha1b", "noha_beh1a", "noha_beh1b",
      "ktrup1", "ktrup2", "kpusa1", "kpusa2", "kpusa_udiv", "kpusa_usmev", "knoha4a", "knoha4b", "knoha5", "kocas1",
      "kstin",
      "cPmk1", "cPmk2", "cPmk3", "cPmk4", "panenkaR", "panenkaL", "bulvaR", "bulvaL", "bulva01A", "bulva01B",
      "bulva02A", "bulva02B", "bulva03A", "bulva03B", "bulva04A", "bulva04B", "bulva08A", "bulva08B", "pusa", "pusa2",
      "ruka1a", "ruka1a1", "ruka1b", "ruka1b1", "ruka2a", "ruka2a1", "ruka10", "ruka10r", "ruka2b_drzeni",
      "noha_ohnutaA1", "noha_ohnutaA1b", "noha1a", "noha1a1", "tstin", "tplod", "koko1r", "koko1l", "kokozr", "kokozl",
      "knoha1", "knoha1b", "knoha2", "knoha2b", "knoha3", "knoha3b", "kocas2", "kocas3",
      "cepice2", "trup_rozmazly", "trup_rozmazly2", "trup_rozplacly2", "pusa_velka2z", "pusa_velka4",
      "pusa_zamracena02", "ruka1b_ukazuje1", "ruka2a_ukazuje2", "ruka2a_placa", "ruka2a_tukani", "ruka1a_tukani",
      "ruka1b_tukani", "noha3_dlouha",
      "bulva05A", "cstin", "ruka2b1", "ruka3", "ruka3r", "ruka4", "ruka4r", "ruka12", "ruka12r", "ruka10b", "ruka10br",
      "ruka1a_drzenir", "ruka1b_drzenir", "noha1b1", "noha2", "noha4", "noha5"];
    private static const GROUP_2:Array = [
      "trup2", "pozadi", "bchlup", "bchlup2", "bchlup2b", "bnoha1", "bnoha2", "bnoha3", "bnoha4", "bnos", "bnos2",
      "bnos3", "bnos4", "bnos5", "bnos6", "bnos7", "bokoa", "bokob", "bpusa", "bpusa2", "bspodek", "bvrsek",
      "bpanenka1", "bpanenka2", "bplodmaska", "bvoda", "bspodekb", "bspodeka", "bspodeka2", "vetrnik_tycka",
      "vetrnik_tocidlo", "bpruzina", "balon", "balonstin", "bcedule", "bnastavec", "bcedulestin", "bcedulestin1",
      "bdira", "bspunt", "bspuntdira", "d1kousek", "knoha4bb",
      "bstin", "bstin2", "bdiramaska", "bdiramaska2", "r4tres1", "r4tres1r", "r4tres2", "r4tres2r", "r4tres3",
      "r4tres3r", "r4tres4", "r4tres4r", "hlina1", "hlina1b", "hlina1c", "hlina1d", "hlina1e", "hlina1f", "hlina1g",
      "hlina1h", "hlina1i", "hlina2", "hlina2b", "hlina2c", "hlina2d", "hlina2e", "hlina2f", "hlina2g", "hlina2h",
      "hlina3", "hlina3b", "hlina3c", "hlina3d", "hlina3e", "hlina3f", "hlina3g", "hlina3h", "bbub1", "bbub1b",
      "bbub1c", "bbub1d", "bbub1e", "bbub2", "bbub2b", "bbub2c", "bbub2d", "bbub2e", "bbub3", "bbub3b", "bbub3c",
      "bbub3d", "bbub3e", "bbub4", "bbub4b", "bbub4c", "bbub4d", "bbub4e", "rp1", "rp1b", "rp1c", "rp1d", "rp2",
      "rp2b", "rp2c", "rp2d", "rt", "rtb", "rtc", "rtd", "rs", "rsb", "rsc", "rsd"];
    private static const GROUP_3:Array = [
      "bchlup3", "bchlup4", "bchlup5", "bchlup6", "bchlup7", "bchlup8", "bchlup9", "bchlup10", "bchlup11", "bchlup12",
      "bchlup13", "bchlup14", "bchlup31", "bchlup32", "bchlup33", "bchlup34", "bchlup35", "bchlup36", "bchlup37",
      "bchlup38", "bchlup39", "d1ploutev1", "d1ploutev2", "d1telo1", "d1odraz", "d2ploutev1", "d2ploutev2", "d2telo1",
      "d2odraz", "d3ploutev1", "d3ploutev2", "d3telo1", "d3odraz", "t_komunikace", "t_nahoru", "t_pimbel_cedule",
      "t_pimbel_skoceni", "t_tahani_strana", "t_nahoru_pohyb", "t_cedule"];
    // The hero's table also names the shared texture of two codes no image is made of.
    private static const EXTRA_1:Array = ["kn1", "kn2"];
    private static const SHARED_1:Object = {
      "cPmk1": "cPmk10000", "cPmk2": "cPmk10000", "cPmk3": "cPmk10000", "cPmk4": "cPmk10000",
      "panenkaR": "panenka0000", "panenkaL": "panenka0000", "bulvaR": "bulva0000", "bulvaL": "bulva0000",
      "bulva01A": "bulva1a0000", "bulva01B": "bulva1b0000", "bulva02A": "bulva2a0000", "bulva02B": "bulva2b0000",
      "bulva03A": "bulva3a0000", "bulva03B": "bulva3b0000", "bulva04A": "bulva4a0000", "bulva04B": "bulva4b0000",
      "bulva08A": "bulva8a0000", "bulva08B": "bulva8b0000", "pusa": "pusa_normal0000", "pusa2": "pusa_normal20000",
      "ruka1a": "ruka1a0000", "ruka1a1": "ruka1a0000", "ruka1b": "ruka1b0000", "ruka1b1": "ruka1b0000",
      "ruka2a": "ruka2a0000", "ruka2a1": "ruka2a0000", "ruka10": "ruka100000", "ruka10r": "ruka100000",
      "ruka2b_drzeni": "ruka2b_drzeni10000", "noha_ohnutaA1": "noha_ohnutaA10000", "noha_ohnutaA1b": "noha_ohnutaA10000",
      "noha1a": "noha1a0000", "noha1a1": "noha1a0000", "tstin": "stin0000", "tplod": "plod10000",
      "koko1r": "koko10000", "koko1l": "koko10000", "kokozr": "koko_z0000", "kokozl": "koko_z0000",
      "knoha1": "knoha10000", "knoha1b": "knoha10000", "knoha2": "knoha20000", "knoha2b": "knoha20000",
      "knoha3": "knoha30000", "knoha3b": "knoha30000", "kocas2": "kocas30000", "kocas3": "kocas20000",
      "bulva05A": "bulva5a0000", "cstin": "stin0000", "ruka2b1": "ruka2b0000", "ruka3": "ruka30000",
      "ruka3r": "ruka30000", "ruka4": "ruka40000", "ruka4r": "ruka40000", "ruka12": "ruka120000",
      "ruka12r": "ruka120000", "ruka10b": "ruka10b0000", "ruka10br": "ruka10b0000",
      "ruka1a_drzenir": "ruka1a_drzeni0000", "ruka1b_drzenir": "ruka1b_drzeni0000", "noha1b1": "noha1b0000",
      "noha2": "noha2_dlouha0000", "noha4": "noha4_dlouha0000", "noha5": "noha5_dlouha0000", "kn1": "kn0000",
      "kn2": "kn0000"};
    private static const SHARED_2:Object = {
      "bstin": "bstin0000", "bstin2": "bstin0000", "bdiramaska": "bdiramaska0000", "bdiramaska2": "bdiramaska0000",
      "r4tres1": "r4tres10000", "r4tres1r": "r4tres10000", "r4tres2": "r4tres20000", "r4tres2r": "r4tres20000",
      "r4tres3": "r4tres30000", "r4tres3r": "r4tres30000", "r4tres4": "r4tres40000", "r4tres4r": "r4tres40000",
      "hlina1": "hlina10000", "hlina1b": "hlina10000", "hlina1c": "hlina10000", "hlina1d": "hlina10000",
      "hlina1e": "hlina10000", "hlina1f": "hlina10000", "hlina1g": "hlina10000", "hlina1h": "hlina10000",
      "hlina1i": "hlina10000", "hlina2": "hlina20000", "hlina2b": "hlina20000", "hlina2c": "hlina20000",
      "hlina2d": "hlina20000", "hlina2e": "hlina20000", "hlina2f": "hlina20000", "hlina2g": "hlina20000",
      "hlina2h": "hlina20000", "hlina3": "hlina30000", "hlina3b": "hlina30000", "hlina3c": "hlina30000",
      "hlina3d": "hlina30000", "hlina3e": "hlina30000", "hlina3f": "hlina30000", "hlina3g": "hlina30000",
      "hlina3h": "hlina30000", "bbub1": "bbub10000", "bbub1b": "bbub10000", "bbub1c": "bbub10000",
      "bbub1d": "bbub10000", "bbub1e": "bbub10000", "bbub2": "bbub20000", "bbub2b": "bbub20000", "bbub2c": "bbub20000",
      "bbub2d": "bbub20000", "bbub2e": "bbub20000", "bbub3": "bbub30000", "bbub3b": "bbub30000", "bbub3c": "bbub30000",
      "bbub3d": "bbub30000", "bbub3e": "bbub30000", "bbub4": "bbub40000", "bbub4b": "bbub40000", "bbub4c": "bbub40000",
      "bbub4d": "bbub40000", "bbub4e": "bbub40000", "rp1": "rp10000", "rp1b": "rp10000", "rp1c": "rp10000",
      "rp1d": "rp10000", "rp2": "rp20000", "rp2b": "rp20000", "rp2c": "rp20000", "rp2d": "rp20000", "rt": "rt0000",
      "rtb": "rt0000", "rtc": "rt0000", "rtd": "rt0000", "rs": "rs0000", "rsb": "rs0000", "rsc": "rs0000",
      "rsd": "rs0000"};
    // The background is drawn without blending.
    private static const SETTINGS:Object = {"pozadi": {"blendMode": "none"}};
    // The hero's atlas is the shared 60 fps sheet; the scene's atlases are named after themselves.
    private static const SOURCE_FILES:Object = {"pondo": "Pdw_univerzal16_60fps"};
    // The loader reports its finished load after the scene was made, under a shorter name, and its
    // collection's end, but not the scene's start or the images made.
    private static const CONSOLE_LINES:Object = {
      "loadQueueFinish": "", "loadQueueFinished": "Assets04Baz loadQueueFinish", "startScene": "", "createImages": "",
      "texturesContext3dCreated": "Assets04Baz texturesContext3dCreated loaded",
      "endCollection": "Assets04Bazenak endCollection"};
    // The level's animations, under its folder; then the hero's stands, idles and the achievement
    // animations every level shares.
    private static const ANIMATIONS:Array = [
      "s04_bpostavani", "s04_bpostavani2", "s04_bcedule", "s04_uvod_spolu", "s04_komunikace1", "s04_komunikace2",
      "s04_komunikace3", "s04_komunikace4", "s04_chlup1", "s04_chlup2", "s04_chlup3", "s04_chlup4", "s04_chlup5",
      "s04_vylezeni_spatne1", "s04_vylezeni_spatne2", "s04_vylezeni_spatne3", "s04_vylezeni_spatne4",
      "s04_vylezeni_spatne5", "s04_vylezeni_spatne6", "s04_skok_pimbel1", "s04_skok_pimbel2", "s04_skok_pimbel3",
      "s04_skok_pimbel4", "s04_skok_pimbel5", "s04_seskoceni1", "s04_seskoceni2", "s04_pimbel_komunikace1",
      "s04_pimbel_komunikace2", "s04_pimbel_komunikace3", "s04_cedule_vyklani1", "s04_cedule_vyklani2",
      "s04_cedule_tahani1", "s04_cedule_tahani2", "s04_cedule_hrabani", "s04_cedule_zabodnuti1",
      "s04_cedule_zabodnuti2", "s04_cedule_placnuti1", "s04_cedule_placnuti2", "s04_cedule_skoceni1",
      "s04_cedule_skoceni2", "s04_finale", "s04_pimbel_stoj", "s04_pimbel_stoj_nahoru", "s04_cedule_statik",
      "s04_cedule_dira", "s04_cedule_vyhrabana", "s04_pondo_cedule", "s04_pondo_stanB1", "s04_pondo_stanB2",
      "s04_pondo_stanC1", "s04_pondo_ceduleB1", "s04_pondo_ceduleB2", "s04_pondo_ceduleC1", "s04napoveda1",
      "s04napoveda2", "s04napoveda3", "s04napoveda4", "s04napoveda5", "s04napoveda6", "s04napoveda7", "s04napoveda8",
      "s04napoveda9", "s04napoveda10"];
    private static const SHARED_ANIMATIONS:Array = [
      "stoj", "stoj_bezstinu", "s00pu1", "s00pu2", "s00pu3", "s00pu4", "s00pu5", "s00pu6", "s00pu7", "s00pu8", "s00pu9",
      "s00pu10", "s00pu11", "s00pu12", "s00pu13", "s00pu14", "s00pu15", "s00pu16", "s00pu17", "s00pu18", "s00pu19",
      "s00pu20", "s33_achi00", "s33_achi01", "s33_achi02", "s33_achi03", "s33_achi04", "s33_achi05", "s33_achi06",
      "s33_achi07", "s33_zisk"];

    private static var _table:LevelImageTable;

    public static function get table():LevelImageTable {
      if (_table == null) {
        _table = new LevelImageTable([GROUP_1, GROUP_2, GROUP_3], [EXTRA_1, [], []], [SHARED_1, SHARED_2, {}], SETTINGS,
                                     ANIMATIONS, SHARED_ANIMATIONS, SOURCE_FILES,
                                     CONSOLE_LINES);
      }
      return _table;
    }
  }
}
