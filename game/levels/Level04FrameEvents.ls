// The timed effects level 4 attaches to frames: of its joint scenes (haptics and quakes where the
// figures land or hit, the background loop faded out and back around scenes with sounds of their own,
// the standing pool taken out of the picture while the scene draws it and put back, the jumps down
// ending early once the stage below is set), and the voices of the hero's hints.
package pondwick.levels {
  public class Level04FrameEvents {
    // [timelines, frames, actions]: each action is [verb, arguments...]. Verbs: "haptic" k; "quake" m, d;
    // "fade" seconds, volume (the background loop; NaN: back to its own volume); "poolOut"; "poolBack"
    // timeline; "signDugOut"; "endEarly" pool timeline, stages in which it applies.
    private static const ROWS:Array = [
      [["s04_vylezeni_spatne1", "s04_vylezeni_spatne4"], [75], [["haptic", 2]]],
      [["s04_vylezeni_spatne1", "s04_vylezeni_spatne4"], [102], [["quake", 14, 7]]],
      [["s04_vylezeni_spatne2", "s04_vylezeni_spatne5"], [60], [["haptic", 2]]],
      [["s04_vylezeni_spatne2", "s04_vylezeni_spatne5"], [91], [["quake", 18, 8]]],
      [["s04_vylezeni_spatne3", "s04_vylezeni_spatne6"], [2], [["fade", 2, 0]]],
      [["s04_vylezeni_spatne3", "s04_vylezeni_spatne6"], [60], [["haptic", 3]]],
      [["s04_vylezeni_spatne3", "s04_vylezeni_spatne6"], [86], [["quake", 40, 15]]],
      [["s04_vylezeni_spatne3", "s04_vylezeni_spatne6"], [160], [["fade", 2, NaN]]],
      [["s04_komunikace1"], [54], [["poolOut"]]],
      [["s04_komunikace1"], [65], [["fade", 0.5, 0]]],
      [["s04_komunikace1"], [305], [["poolBack", "s04_bpostavani"]]],
      [["s04_komunikace1"], [315], [["fade", 2, NaN]]],
      [["s04_komunikace2"], [28], [["poolOut"]]],
      [["s04_komunikace2"], [47], [["fade", 0.5, 0]]],
      [["s04_komunikace2"], [170], [["fade", 2, NaN]]],
      [["s04_komunikace2"], [224], [["poolBack", "s04_bpostavani"]]],
      [["s04_komunikace3"], [0], [["poolOut"]]],
      [["s04_komunikace3"], [296], [["poolBack", "s04_bpostavani"]]],
      [["s04_komunikace4"], [13], [["poolOut"]]],
      [["s04_komunikace4"], [143], [["poolBack", "s04_bpostavani"], ["signDugOut"]]],
      [["s04_pimbel_komunikace1"], [8], [["fade", 2, 0]]],
      [["s04_pimbel_komunikace1"], [190], [["fade", 2, NaN]]],
      [["s04_pimbel_komunikace2"], [35], [["fade", 2, 0]]],
      [["s04_pimbel_komunikace2"], [145], [["fade", 2, NaN]]],
      [["s04_pimbel_komunikace3"], [60], [["poolOut"]]],
      [["s04_pimbel_komunikace3"], [78], [["poolBack", "s04_bcedule"]]],
      [["s04_chlup1"], [24], [["fade", 2, 0]]],
      [["s04_chlup1"], [280], [["fade", 2, NaN]]],
      [["s04_chlup2"], [13], [["fade", 2, 0]]],
      [["s04_chlup2"], [140], [["haptic", 2]]],
      [["s04_chlup2"], [169], [["quake", 18, 8]]],
      [["s04_chlup2"], [305], [["fade", 2, NaN]]],
      [["s04_chlup3"], [13], [["fade", 2, 0]]],
      [["s04_chlup3"], [60], [["haptic", 2]]],
      [["s04_chlup3"], [93], [["quake", 14, 6]]],
      [["s04_chlup3"], [160], [["fade", 0.5, NaN]]],
      [["s04_chlup4"], [10], [["haptic", 1]]],
      [["s04_chlup4"], [33], [["fade", 2, 0]]],
      [["s04_chlup4"], [40, 49, 57, 81, 89, 96, 104, 112, 120, 128, 136, 144], [["quake", 12, 6]]],
      [["s04_chlup4"], [180], [["haptic", 2]]],
      [["s04_chlup4"], [206], [["quake", 18, 8]]],
      [["s04_chlup4"], [235], [["fade", 2, NaN]]],
      [["s04_cedule_hrabani"], [131], [["fade", 0.2, 0]]],
      [["s04_cedule_hrabani"], [216], [["fade", 1.5, NaN]]],
      [["s04_cedule_vyklani1"], [100], [["haptic", 1]]],
      [["s04_cedule_vyklani1"], [124], [["quake", 12, 6]]],
      [["s04_cedule_vyklani2"], [38], [["fade", 0.2, 0]]],
      [["s04_cedule_vyklani2"], [357], [["fade", 1.5, NaN]]],
      [["s04_cedule_tahani1"], [120], [["fade", 0.2, 0]]],
      [["s04_cedule_tahani1"], [369], [["fade", 1.5, NaN]]],
      [["s04_cedule_zabodnuti1"], [3], [["fade", 0.2, 0]]],
      [["s04_cedule_zabodnuti1"], [20], [["haptic", 1]]],
      [["s04_cedule_zabodnuti1"], [49], [["poolOut"]]],
      [["s04_cedule_zabodnuti1"], [50], [["quake", 10, 5]]],
      [["s04_cedule_zabodnuti1"], [67], [["poolBack", "s04_bcedule"]]],
      [["s04_cedule_zabodnuti1"], [83], [["fade", 1.5, NaN]]],
      [["s04_cedule_zabodnuti2"], [3], [["fade", 0.2, 0]]],
      [["s04_cedule_zabodnuti2"], [10], [["haptic", 1]]],
      [["s04_cedule_zabodnuti2"], [32], [["quake", 8, 5]]],
      [["s04_cedule_zabodnuti2"], [51], [["fade", 1.5, NaN]]],
      [["s04_cedule_skoceni1"], [45], [["poolOut"]]],
      [["s04_cedule_skoceni1"], [69], [["poolBack", "s04_bcedule"]]],
      [["s04_cedule_skoceni2"], [30], [["fade", 0.2, 0]]],
      [["s04_cedule_skoceni2"], [96], [["fade", 0.5, 0.1]]],
      [["s04_cedule_skoceni2"], [117], [["fade", 2.5, NaN]]],
      [["s04_cedule_placnuti1"], [4], [["fade", 1.2, 0]]],
      [["s04_cedule_placnuti1"], [30], [["haptic", 2]]],
      [["s04_cedule_placnuti1"], [55], [["quake", 8, 5]]],
      [["s04_cedule_placnuti1"], [216], [["fade", 2, NaN]]],
      [["s04_cedule_placnuti2"], [30], [["haptic", 1]]],
      [["s04_cedule_placnuti2"], [60], [["quake", 8, 5]]],
      [["s04_skok_pimbel1"], [36], [["fade", 0.4, 0]]],
      [["s04_skok_pimbel1"], [67], [["poolOut"]]],
      [["s04_skok_pimbel1"], [105], [["fade", 2, NaN]]],
      [["s04_skok_pimbel2"], [36], [["fade", 0.4, 0]]],
      [["s04_skok_pimbel2"], [48], [["poolOut"]]],
      [["s04_skok_pimbel2"], [58], [["poolBack", "s04_bcedule"]]],
      [["s04_skok_pimbel2"], [105], [["fade", 2, NaN]]],
      [["s04_skok_pimbel3", "s04_skok_pimbel4"], [12], [["fade", 0.3, 0]]],
      [["s04_skok_pimbel3", "s04_skok_pimbel4"], [41], [["poolOut"]]],
      [["s04_skok_pimbel3", "s04_skok_pimbel4"], [70], [["fade", 2, NaN]]],
      [["s04_skok_pimbel5"], [21], [["fade", 0.3, 0]]],
      [["s04_skok_pimbel5"], [35], [["haptic", 1]]],
      [["s04_skok_pimbel5"], [65], [["quake", 8, 5]]],
      [["s04_skok_pimbel5"], [70], [["haptic", 2]]],
      [["s04_skok_pimbel5"], [85], [["fade", 3, NaN]]],
      [["s04_skok_pimbel5"], [93], [["quake", 16, 8]]],
      [["s04_seskoceni1"], [48], [["endEarly", "s04_bpostavani", [10, 30]]]],
      [["s04_seskoceni2"], [44], [["endEarly", "s04_bcedule", [50]]]]];

    // The hints' voices on channel 2: [hero's timeline, frame, sound, start in ms past the usual, volume].
    private static const VOICES:Array = [
      ["s04napoveda1", 16, "04napoveda1", 0, 1], ["s04napoveda2", 17, "04napoveda2", 0, 1],
      ["s04napoveda3", 31, "04napoveda3", 0, 1], ["s04napoveda4", 29, "04napoveda4", 850, 1.5],
      ["s04napoveda5", 29, "04napoveda5", 0, 1.5], ["s04napoveda6", 3, "04napoveda6", 0, 1.5],
      ["s04napoveda7", 1, "04napoveda7", 0, 1], ["s04napoveda8", 1, "04napoveda8", 0, 1],
      ["s04napoveda9", 1, "04napoveda9", 0, 1], ["s04napoveda10", 1, "04napoveda10", 0, 2]];

    // Both tables by "timeline:frame", made once: the tick looks a frame up without a search.
    private static var sceneActions:Object;
    private static var voices:Object;

    // The actions of a joint scene's frame; null for a frame without any.
    public static function actionsAt(timeline:String, frame:int):Array {
      if (sceneActions == null) index();
      var key:String = timeline + ":" + frame;
      return sceneActions.hasOwnProperty(key) ? sceneActions[key] : null;
    }

    // The voice of a hint's frame, [sound, start offset, volume]; null for none.
    public static function voiceAt(timeline:String, frame:int):Array {
      if (voices == null) index();
      var key:String = timeline + ":" + frame;
      return voices.hasOwnProperty(key) ? voices[key] : null;
    }

    private static function index():void {
      sceneActions = {};
      for each (var row:Array in ROWS) {
        for each (var timeline:String in row[0]) {
          for each (var frame:int in row[1]) sceneActions[timeline + ":" + frame] = row[2];
        }
      }
      voices = {};
      for each (var voice:Array in VOICES) voices[voice[0] + ":" + voice[1]] = [voice[2], voice[3], voice[4]];
    }
  }
}
