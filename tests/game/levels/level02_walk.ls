// Level 2's walk taps through the game, from its saved resting stage (level02_walk.slots/): for each
// case of the table the hero, the rival and the last walk target are posed, a tap is put at a design
// point, and the level's nearest-node searches and walk queue run as a walk tap runs them. Each case
// prints what it posed, the nodes found, and every command queued for the hero and the rival (the
// rival's player holds its queue, so commands a running queue would start at once are kept too);
// level02_walk.py judges them against routes it computes itself over the same 39 nodes.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.graphics.TreeAnim;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.HeldTree;
  import pondwicksupport.Level02Probe;

  public class level02_walk extends PondwickiOS {
    // [stage, hero x, hero facing, rival x, last target, tap x, tap y, mood].
    private static const CASES:Array = [
      [40, 950, 1, 1325, -1, 750, 820, ""],          // a short walk away from the rival: steps back, he follows
      [40, 950, -1, 1325, -1, 1100, 820, ""],        // a short walk towards him facing away: turns, he backs off
      [40, 950, 1, 1325, -1, 1300, 700, ""],         // long, near the rival: a run
      [40, 950, 1, 1325, -1, 1300, 700, "_nastvany"], // the same angry: the angry run
      [40, 950, 1, 1325, -1, 500, 820, ""],          // behind him, nine nodes: turns, walks
      [40, 950, -1, 1325, -1, 300, 820, ""],         // thirteen nodes ahead: walks
      [40, 1150, -1, 1325, -1, 150, 820, ""],        // twenty nodes: runs
      [40, 950, 1, 1325, -1, 650, 820, "_zamraceny"], // six nodes behind him, frowning: turns, walks
      [40, 950, 1, 1325, -1, 50, 820, ""],           // the left end with the rival at his post: round to node 22
      [40, 950, 1, 1200, -1, 50, 820, ""],           // the rival away at 1200: round to node 35, taps back
      [40, 950, 1, 1200.5, -1, 60, 830, ""],         // just past 1200: node 22
      [40, -100, 1, 1325, -1, 100, 820, ""],         // a target right of a hero at node 0 still sends him off left
      [50, 1050, -1, 595, -1, 1900, 820, ""],        // near the right end with the rival at his post: round to node 16
      [50, 1050, -1, 750, -1, 1850, 880, ""],        // the rival away at 750: round to node 3, taps back
      [50, 1050, 1, 595, -1, 900, 820, ""],          // towards the rival facing away: turns
      [50, 1050, 1, 595, -1, 1200, 820, ""],         // away from him facing that way: steps forward, he follows
      [40, 1000, 1, 1250, -1, 1150, 890, ""],        // the goal within 150 of the rival: he runs back to his post
      [40, 1000, -1, 1250, -1, 1100, 820, ""],       // exactly 150: he stays
      [40, 812, 1, 1325, 19, 1000, 820, ""],         // a tap during a walk: the route starts where the hero is
      [40, 525, 1, 1325, -1, 525, 600, ""],          // both halfway between nodes 10 and 11
      [40, 950, 1, 1325, -1, 700, 560, ""],          // above the walkway: no target
      [40, 950, 1, 1325, -1, 700, 900, ""],          // below it
      [40, 950, 1, 1325, 14, 700, 820, ""],          // the same target again: no walk
      [40, 950, 1, 1325, -1, 960, 820, ""],          // the hero's own node: no walk
      [40, 3100, 1, 1325, -1, 700, 820, ""]];        // far off the right: the hero's node stays

    private var done:Boolean = false;

    public function level02_walk() {
      LevelScenes.classes["02pimbel"] = Level02Probe;
      super();
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(event:Event):void {
      var probe:Level02Probe = Level02Probe.current;
      if (done || probe == null || probe.sceneState != 40 || !AppBase.instance.isTick) return;
      done = true;
      var live:TreeAnim = probe.pimbel_anim;
      var held:HeldTree = new HeldTree();
      held.setTargetAssets(probe.targetAssets);
      probe.pimbel_anim = held;
      var names:Array = [[probe.soundBeh, "soundBeh"], [probe.soundJde, "soundJde"], [probe.soundRozbeh, "soundRozbeh"],
                         [probe.soundPimbel, "soundPimbel"], [probe.fTransitionPart42, "fTransitionPart42"],
                         [probe.fTransitionPart52, "fTransitionPart52"]];
      for each (var row:Array in CASES) {
        probe.sceneState = row[0];
        probe.pondwick_temper = row[7];
        probe.pondwick_character.resetQueue();
        probe.pondwick_character.setPosition(row[1], 820);
        probe.pondwick_character.setScaleAndFacing(1, row[2]);
        held.resetQueue();
        held.setScaleAndFacing(1, row[0] == 40 ? -1 : 1);
        held.setPosition(row[3], 816);
        probe.lastClickNode = row[4];
        probe.lastClickNodeChanged = false;
        probe.lastPondwickNode = 7;
        MouseManager.mMouseX = row[5];
        MouseManager.mMouseY = row[6];
        probe.getNearestClickNode();
        probe.getNearestPondwickNode();
        trace("case", row.slice(0, 7).join(" "), row[7] || "-", "->", probe.lastPondwickNode, probe.lastClickNode,
              probe.lastClickNodeChanged);
        if (!probe.lastClickNodeChanged || probe.lastPondwickNode == probe.lastClickNode) continue;
        probe.paths.computePath(probe.paths.nodes[probe.lastPondwickNode], probe.paths.nodes[probe.lastClickNode], null, false);
        probe.createGotoQueue();
        trace("  hero", commands(probe.pondwick_character.animQueue, names));
        trace("  rival", commands(held.animQueue, names));
      }
      probe.pondwick_character.resetQueue();
      probe.pondwick_character.setPosition(950, 820);
      probe.pimbel_anim = live;
      trace("cases done");
    }

    // A queue as text: each command's verb and items joined by "|", numbers to two places, a point by
    // its x, a function by its name, an argument list in brackets.
    private static function commands(queue:Object, names:Array):String {
      var texts:Array = [];
      for each (var command:Array in queue) {
        var items:Array = [];
        for each (var item:* in command) items.push(itemText(item, names));
        texts.push(items.join("|"));
      }
      return texts.join("; ");
    }

    private static function itemText(item:*, names:Array):String {
      if (item is Function) {
        for each (var named:Array in names) {
          if (named[0] == item) return named[1];
        }
        return "function";
      }
      if (item is Number) return Number(item).toFixed(2);
      if (item is Array) {
        var parts:Array = [];
        for each (var part:* in item) parts.push(itemText(part, names));
        return "[" + parts.join(",") + "]";
      }
      if (item is String) return item;
      return "@" + Number(item.x).toFixed(2);
    }
  }
}
