// The image tables of level 5's loader: the codes of the images it makes from its two atlases, in
// creation order; the further code the second atlas's texture-name table knows; the codes whose
// texture is not the code followed by "0000" (images sharing a texture); the settings of particular
// images; and the animations its collection step packs. assetgen's manifest of the level
// (game/packs/make_level05.py) reads these lists too.
package pondwick.levels.assets {
  public class Level05Images {
    private static const GROUP_1:Array = ["pozadi", "kresba1", "kresba2"];
    private static const GROUP_2:Array = [
      "cba", "cbb", "cbc", "cbd", "cbe", "cbf", "cbi", "cbj", "cbn", "cbo", "cc3", "cna", "cma", "cnb", "cnd", "cne",
      "col", "cor", "cp", "cps", "cps2", "cps2z", "cpu", "cpu2", "cpv", "cpv3", "cpvz", "cpz1", "cpz2", "cpz2z", "cra",
      "crar", "crb", "crc", "crd", "cre", "crer", "crf", "crfr", "crl2", "crl6", "crm5", "crm6", "crbr", "cpsz", "cri",
      "crir", "crla", "cs", "ct", "ctz", "ctz2", "ka", "kb", "kc", "kd", "kj", "kk", "ko", "kn", "kor", "kp", "ks",
      "ksr", "kt", "p", "ps", "psr", "zam", "zamr", "zan", "zanr", "zao", "zaor", "zap", "zapr", "zas", "zat", "zat2",
      "zat3", "zat4", "zau", "nap", "zav", "zaw", "t_tresen", "t_skok", "t_pimbel_hod", "t_pimbel_skok", "napC"];
    // Atlas 2 also names a picture no image shows.
    private static const EXTRA_2:Array = ["poz1a"];
    private static const SHARED_1:Object = {"kresba1": "kres0000", "kresba2": "kres0000"};
    // Mirrored pictures share their unmirrored texture.
    private static const SHARED_2:Object = {
      "cma": "cna0000", "cor": "col0000", "crar": "cra0000", "crbr": "crb0000", "crer": "cre0000", "crfr": "crf0000",
      "crir": "cri0000", "kb": "ka0000", "kd": "kc0000", "kn": "ko0000", "kor": "ko0000", "ksr": "ks0000",
      "ps": "psr0000", "zamr": "zam0000", "zanr": "zan0000", "zaor": "zao0000", "zapr": "zap0000"};
    // The background and the two drawings are placed by their top left corner, whatever pivot the
    // atlas gives; the background is drawn without blending.
    private static const SETTINGS:Object = {
      "pozadi": {"pivotX": 0, "pivotY": 0, "blendMode": "none"}, "kresba1": {"pivotX": 0, "pivotY": 0},
      "kresba2": {"pivotX": 0, "pivotY": 0}};
    // The level's animations, under its folder; then the hero's run and the achievement animations
    // every level shares.
    private static const ANIMATIONS:Array = [
      "s05_uvod", "s05ch_statik", "s05k_statik", "s05frog_statik", "s05t_statik", "s05ch_pribehnuti",
      "s05ch_zastaveni_pohled", "s05k_pribehnuti", "s05ch_pokus1", "s05ch_pokus1_30", "s05k_pokus1", "s05ch_pokus2",
      "s05ch_pokus2_30", "s05k_pokus2", "s05k_pokus2_30", "s05pimbel_skok_lava", "s05pimbel_skok_prava",
      "s05pimbel_hod_lava", "s05pimbel_hod_prava", "s05finale_lava", "s05finale_prava", "s05finale_lava_chn",
      "s05finale_prava_chn", "s05ch_statik2"];
    private static const SHARED_ANIMATIONS:Array = [
      "pondo_sn_beh2", "s33_achi00", "s33_achi01", "s33_achi02", "s33_achi03", "s33_achi04", "s33_achi05",
      "s33_achi06", "s33_achi07", "s33_zisk"];

    private static var _table:LevelImageTable;

    public static function get table():LevelImageTable {
      if (_table == null) {
        _table = new LevelImageTable([GROUP_1, GROUP_2], [[], EXTRA_2], [SHARED_1, SHARED_2], SETTINGS, ANIMATIONS,
                                     SHARED_ANIMATIONS);
      }
      return _table;
    }
  }
}
