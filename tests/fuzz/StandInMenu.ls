// The menu for level_collection_fuzz (LevelCollectionEntry), which has no menu pack to lay out: it notes
// the level selection a failed load opens, and the load splash taken down.
package fuzzentry {
  import pondwick.core.PondwickMenuDemo;

  public class StandInMenu extends PondwickMenuDemo {
    public var levelSelections:int = 0;

    override public function initState(targetState:int, isLoadClose:Boolean = false, isCheat:Boolean = false,
                                       isMarrowbyLogout:Boolean = false):void {
      state = targetState;
    }

    override public function removeLoadSplash():void {}

    override public function openCloseMenu(targetState:int = 1):void {
      if (targetState == 1) levelSelections += 1;
    }
  }
}
