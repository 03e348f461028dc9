// The image tables of level 1's loader: the codes of the images it makes from each of its five
// atlases, in creation order; the further codes each atlas's texture-name table knows; the codes whose
// texture is not the code followed by "0000" (images sharing a texture); the settings of particular
// images; and the animations its collection step packs. assetgen's manifest of the level
// (game/packs/make_level01.py) reads these lists too.
package pondwick.levels.assets {
  public class Level01Images {
    private static const GROUP_1:Array = [
      "pozadi", "st", "sw", "sm", "so", "sp", "sq", "sr", "su", "sv", "ss", "sy"];
    private static const GROUP_2:Array = [
      "r1", "r2", "r3", "r4", "r5", "r6", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "ka", "kb",
      "kc", "t1", "tp", "ts", "tpa", "tpb", "tpc", "tb1", "tb2", "tn1", "tn2", "tr1", "tr2", "tt", "th", "tc",
      "tl", "br", "b1", "bs", "b2", "by", "bz", "bk", "z1", "z2", "z3", "z4", "z5", "zs", "zp1", "zp2", "zp3",
      "zo", "zpa1", "zpa2", "zpa3", "zpb1", "zpb2", "zpb3", "ho1", "ho2", "ho3", "ho4", "hp", "hp2", "hs",
      "hz1", "hz2", "hz3", "hz4", "hz5", "hz6", "ht", "ht2", "ht3", "ht4", "hl", "hk", "v1", "v2", "v3", "v4",
      "v5", "v6", "v7", "pt", "pu", "pz", "py", "po", "pp", "pr", "ps", "pk", "pl", "pm", "pn", "rt", "rz",
      "ro", "rp", "rk", "rl", "rm", "rn", "ry", "col", "cor", "cba", "cbb", "cbe", "cbf", "cbg", "cbh", "cbi",
      "cbj", "cp", "cp2", "cps", "cps2", "cpu", "cpu2", "cpvz", "cpvz2", "cps2z", "cpz1", "cpz2", "cpz2z",
      "cj", "ct", "ct2", "cs", "crj", "crb", "crbr", "crm", "crm3", "cri", "crir", "cra", "crar", "cre",
      "crer", "crf", "crfr", "crl2", "crl4", "crl6", "cna", "cma", "cnb", "cmb", "cnd", "cne", "qt", "qp",
      "xn1", "xn2", "xq", "xr", "xrp", "xk", "xp", "xp2", "xp3", "e1", "e2", "e3", "e4", "e4b", "e5", "e6",
      "e7", "e8", "f2", "f3", "f4", "f4b", "f5", "f6", "f8"];
    private static const GROUP_3:Array = [
      "uk", "uh", "uh2", "uhp", "uhv", "uks", "ur1", "ur2", "ur3", "ur4", "ur5", "ura", "ur6", "ur7", "urb",
      "ur8", "ut", "un1", "un2", "us", "ul", "uls", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9",
      "d10", "d11", "d12", "d13", "d14", "d15", "d16", "d17", "d18", "d19", "d20", "d21", "d22", "d23", "d24",
      "d25", "d26", "d27", "d28", "d29", "d30", "d31", "d32", "d33", "d34", "d35", "d36", "d37", "d38", "d39",
      "d40", "d41", "d42", "d43", "d44", "zC", "zC1", "zC2", "zC3", "zC4", "qa", "qb", "qd", "qe"];
    private static const GROUP_4:Array = [
      "o1", "o2", "o3", "o4", "op"];
    private static const GROUP_5:Array = [
      "o5", "nac", "nas", "Clob", "Cloa", "qbJW"];
    // Atlas 2 also names the textures of codes that atlas 3 creates, three mirrored pictures and the
    // empty code (texture "0000").
    private static const EXTRA_2:Array = [
      "uk", "uh", "uh2", "uks", "ur1", "ur2", "ur7", "ur8", "ur5", "ura", "ur6", "ut", "un1", "un2", "us", "ul", "uls",
      "crjr", "crmr", "crm3r", ""];
    private static const EXTRA_3:Array = ["qc"];
    private static const SHARED_2:Object = {
      "ry": "py0000", "ura": "ur50000", "cor": "col0000", "crjr": "crj0000", "crbr": "crb0000", "crmr": "crm0000",
      "crm3r": "crm30000", "crir": "cri0000", "crar": "cra0000", "crer": "cre0000", "crfr": "crf0000",
      "cma": "cna0000", "cmb": "cnb0000", "xq": "xr0000", "tr1": "tr0000", "tr2": "tr0000", "e5": "e10000",
      "e7": "e10000", "e4b": "e40000", "e8": "e50000", "f2": "f10000", "f3": "f10000", "f4": "f10000",
      "f4b": "f10000", "f5": "f10000", "f6": "f10000", "f8": "f10000"};
    private static const SHARED_3:Object = {"ura": "ur50000", "urb": "ur70000"};
    // The background is drawn without blending; two pictures of atlas 3 unsmoothed.
    private static const SETTINGS:Object = {
      "pozadi": {"blendMode": "none"}, "qd": {"textureSmoothing": "none"}, "qe": {"textureSmoothing": "none"}};
    // The level's animations, under its folder; then the achievement animations every level shares.
    private static const ANIMATIONS:Array = [
      "s01_slon_statik", "s01_slon_tanec", "s01_slon_tanec_ucpany", "s01_slon_tanec2",
      "s01_slon_tanec2_ucpany", "s01_slon_troubeni1", "s01_slon_troubeni2", "s01_slon_troubeni3",
      "s01_slon_ucpany", "s01_slon_utek", "s01_slon_utek_ucpany", "s01_repro_statik", "s01_repro_klip1",
      "s01_repro_klip2", "s01_repro_klip3", "s01_repro_klip4", "s01_repro_klip5", "s01_repro_troubeni1",
      "s01_trpaslik_statik", "s01_trpaslik_klik1", "s01_trpaslik_klik3", "s01_trpaslik_tanec",
      "s01_trpaslik_troubeni1", "s01_budik_statik2", "s01_budik_klip", "s01_budik_troubeni1",
      "s01_budik_poskoceni", "s01_televize_statik", "s01_televize_klip1", "s01_televize_klip2",
      "s01_televize_klip3", "s01_televize_troubeni1", "s01_hlen_statik", "s01_hlen_klip", "s01_hlen_tanec",
      "s01_hlen_tanec2", "s01_hlen_troubeni1", "s01_hlen_utek", "s01_vetvy_statik", "s01_vetvy_troubeni1",
      "s01_ptak1_statik", "s01_ptak1_tanec", "s01_ptak1_tanec2", "s01_ptak1_troubeni1", "s01_ptak1_piti1",
      "s01_ptak1_piti2", "s01_ptak1_piti3", "s01_ptak1_piti3a", "s01_ptak1_plivnuti_utek", "s01_ptak1_papuce",
      "s01_ptak1_troubeni_klobouk", "s01_ptak1_tanec_klobouk", "s01_ptak1_tanec2_klobouk",
      "s01_ptak1_klobouk_statik", "s01_ptak1_klobouk_shozeni", "s01_ptak1_klobouk_shozeni_voda",
      "s01_ptak1_statik_hore", "s01_ptak1_tanec_hore", "s01_ptak1_tanec2_hore", "s01_ptak1_troubeni1_hore",
      "s01_ptak1_klobouk_shozeni_hore", "s01_ptak2_statik", "s01_ptak2_tanec", "s01_ptak2_tanec2",
      "s01_ptak2_troubeni1", "s01_ptak2_papuce", "s01_ptak2_utek", "s01_ptak2_statik_hore",
      "s01_ptak2_tanec_hore", "s01_ptak2_tanec2_hore", "s01_ptak2_troubeni1_hore", "s01_ptak2_papuce_hore",
      "s01_vodnik_statik", "s01_vodnik_statik2", "s01_vodnik_statik3", "s01_vodnik_tanec",
      "s01_vodnik_tanec2", "s01_vodnik_tanec_klobouk", "s01_vodnik_tanec2_klobouk", "s01_vodnik_troubeni1",
      "s01_vodnik_troubeni2", "s01_vodnik_piti1", "s01_vodnik_piti2", "s01_vodnik_piti3", "s01_vodnik_utek",
      "s01_pondwick_statik", "s01_pondwick_statik2", "s01_pondwick_vylezeni", "s01_pondwick_troubeni1",
      "s01_pondwick_klip1", "s01_pondwick_klip2", "s01_pondwick_klip3", "s01_pondwick_klip4",
      "s01_pondwick_probuzeni", "s01_papuce_ptak1a", "s01_papuce_ptak1b", "s01_papuce_ptak1c",
      "s01_papuce_ptak1d", "s01_papuce_ptak2a", "s01_papuce_ptak2b", "s01_papuce_ptak2c", "s01_papuce_repro",
      "s01_papuce_repro2", "s01_obraz1", "s01_obraz2", "s01_obraz3", "s01_obraz4", "s01_uvod", "s01_uvod_chn",
      "s01_napoveda", "s01_cedule_napoveda_pad", "s01_cedule_napoveda"];
    private static const SHARED_ANIMATIONS:Array = [
      "s33_achi00", "s33_achi01", "s33_achi02", "s33_achi03", "s33_achi04", "s33_achi05", "s33_achi06", "s33_achi07",
      "s33_zisk"];

    private static var _table:LevelImageTable;

    public static function get table():LevelImageTable {
      if (_table == null) {
        _table = new LevelImageTable([GROUP_1, GROUP_2, GROUP_3, GROUP_4, GROUP_5], [[], EXTRA_2, EXTRA_3, [], []],
                                     [{}, SHARED_2, SHARED_3, {}, {}], SETTINGS, ANIMATIONS, SHARED_ANIMATIONS);
      }
      return _table;
    }
  }
}
