// The player's progress: three sections of keys and values, "lvl" (the levels reached), "ach" (the
// achievements and collected items) and "cur" (the state of the level being played), each kept in a
// save slot ("level", "achi", "autosave") as records key:value joined by ";", and mirrored under the
// slot's name in the cloud key-value store when the application says so. After a load every value is
// a string, so values are compared with loose equality ("1" equals 1); "nd" stands for a key that
// holds nothing.
package pondwick.core {
  import quenby.utils.Console;

  public class PondwickSaveData {
    public static const NOT_DEFINED:String = "nd";
    public static const LEVEL_COUNT:int = 31;
    public static const ACHIEVEMENT_COUNT:int = 7;
    private static var _instance:PondwickSaveData;

    public var dataDirty:Boolean = false;
    public var achievementDirty:Boolean = false;
    public var levelDirty:Boolean = false;
    public var currentLevelDirty:Boolean = false;
    public var achievementData:Object = {};
    public var levelData:Object = {};
    public var currentLevelData:Object = {};
    public var allLoadedCallBack:Function;

    public static function get instance():PondwickSaveData {
      if (_instance == null) _instance = new PondwickSaveData();
      return _instance;
    }

    private function section(type:String):Object {
      if (type == "ach") return achievementData;
      if (type == "lvl") return levelData;
      if (type == "cur") return currentLevelData;
      return null;
    }

    public function getData(type:String, targetName:String):* {
      var data:Object = section(type);
      if (data == null) return undefined;
      var value:* = data[targetName];
      return value == undefined ? NOT_DEFINED : value;
    }

    public function setData(type:String, targetName:String, targetValue:*):void {
      var data:Object = section(type);
      if (data == null) return;
      // Storing what a key already holds changes nothing, unless it holds a false value: 0 over 0
      // still marks the section changed.
      var current:* = data[targetName];
      if (current && current == targetValue) return;
      data[targetName] = targetValue;
      if (type == "ach") achievementDirty = true;
      else if (type == "lvl") levelDirty = true;
      else currentLevelDirty = true;
      dataDirty = true;
    }

    public function serialize(targetObject:Object):String {
      var records:Array = [];
      for (var key:String in targetObject) records.push(key + ":" + String(targetObject[key]));
      return records.join(";");
    }

    // Adds the records of a save text to the section. An empty record (the empty text is one) holds
    // nothing, so it makes no entry: an entry with the empty key would be saved back as ":undefined".
    public function dataReadObject(targetData:String, targetObject:Object):void {
      var records:Array = targetData.split(";");
      for each (var record:String in records) {
        if (record.length == 0) continue;
        var pieces:Array = record.split(":");
        targetObject[pieces[0]] = pieces.length > 1 ? pieces[1] : undefined;
      }
    }

    public function saveSlotLvl():void {
      if (levelDirty) saveSection(levelData, "level");
    }

    public function saveSlotAch():void {
      if (achievementDirty) saveSection(achievementData, "achi");
    }

    public function saveSlotCurrent():void {
      if (currentLevelDirty) saveSection(currentLevelData, "autosave");
    }

    // The slot file and, with the cloud on, the cloud key named like the slot; the empty text is
    // stored too, so the cloud never keeps an older text than the slot.
    private function saveSection(data:Object, slot:String):void {
      var text:String = serialize(data);
      DataSaverBin.instance.saveSlotTxt(text, slot);
      if (AppBase.instance.IS_IOS_CLOUD != 0) {
        var root:* = AppBase.instance.globalRoot;
        root.iosSaveCloud(text, slot);
      }
    }

    // Writes every changed section ("cur", "ach", "lvl"); the dirty flags stay set until the next load.
    public function saveSlotAll():void {
      if (!dataDirty) return;
      var app:AppBase = AppBase.instance;
      if (app.IS_MARROWBY != 0) {
        var root:* = app.globalRoot;
        root.saveData(serialize(currentLevelData) + "/" + serialize(levelData) + "/" + serialize(achievementData));
        return;
      }
      saveSlotCurrent();
      saveSlotAch();
      saveSlotLvl();
      if (app.IS_IOS_CLOUD != 0) {
        var cloudRoot:* = app.globalRoot;
        cloudRoot.iosSyncCloud();
      }
    }

    public function loadSlotLvl():void {
      levelDirty = true;
      loadSlot("level", lvlTxtDataLoaded);
    }

    public function loadSlotAch():void {
      achievementDirty = true;
      loadSlot("achi", achTxtDataLoaded);
    }

    public function loadSlotCurrent():void {
      currentLevelDirty = true;
      loadSlot("autosave", curTxtDataLoaded);
    }

    // With the cloud on, the cloud key; a key the cloud does not hold (a reset store) falls back to the
    // slot file, so progress on the device is never replaced by a new game.
    private function loadSlot(slot:String, loaded:Function):void {
      if (AppBase.instance.IS_IOS_CLOUD != 0) {
        var root:* = AppBase.instance.globalRoot;
        var text:* = root.iosLoadCloud(slot);
        if (text != null) {
          loaded(String(text));
          return;
        }
      }
      DataSaverBin.instance.loadSlotTxt(slot, loaded);
    }

    public function lvlTxtDataLoaded(data:String):void {
      levelData = {};
      if (data != null) dataReadObject(data, levelData);
      levelDirty = false;
      checkAllLoaded();
    }

    public function achTxtDataLoaded(data:String):void {
      achievementData = {};
      if (data != null) dataReadObject(data, achievementData);
      achievementDirty = false;
      checkAllLoaded();
    }

    public function curTxtDataLoaded(data:String):void {
      currentLevelData = {};
      if (data != null) dataReadObject(data, currentLevelData);
      currentLevelDirty = false;
      checkAllLoaded();
    }

    private function checkAllLoaded():void {
      if (!dataDirty || levelDirty || achievementDirty || currentLevelDirty) return;
      dataDirty = false;
      allLoadedCallBack();
    }

    private function markLoading(targetCallBack:Function):void {
      allLoadedCallBack = targetCallBack;
      dataDirty = true;
      currentLevelDirty = true;
      achievementDirty = true;
      levelDirty = true;
    }

    // Loads the three slots; the callback runs once, after the last of them is in.
    public function loadSlotAll(targetCallBack:Function):void {
      markLoading(targetCallBack);
      loadSlotLvl();
      loadSlotAch();
      loadSlotCurrent();
    }

    // The edition's cloud load: one text of the three sections, "cur/lvl/ach".
    public function loadSlotAllMarrowbyCloud(targetCallBack:Function):void {
      Console.instance.write("loadSlotAllMarrowbyCloud");
      markLoading(targetCallBack);
      var root:* = AppBase.instance.globalRoot;
      root.loadData(marrowbyCloudLoaded);
    }

    public function marrowbyCloudLoaded(data:String):void {
      var parts:Array = data.split("/");
      Console.instance.write("marrowbyCloudLoaded data:" + data + " length:" + parts.length);
      var whole:Boolean = parts.length == 3;
      curTxtDataLoaded(whole ? parts[0] : null);
      lvlTxtDataLoaded(whole ? parts[1] : null);
      achTxtDataLoaded(whole ? parts[2] : null);
    }

    public function createDefaults():void {
      Console.instance.write("SAVEDATA createDefaults");
      setData("lvl", "highest_unlocked", 1);
      setData("lvl", "at_level", 1);
      setData("lvl", "time", 0);
      setData("lvl", "1c", 1);
      for (var level:int = 2; level <= LEVEL_COUNT; ++level) setData("lvl", level + "c", 0);
      for (var achievement:int = 1; achievement <= ACHIEVEMENT_COUNT; ++achievement) setData("ach", "ach" + achievement, 0);
    }

    public function unlockLevels():void {
      setData("lvl", "highest_unlocked", LEVEL_COUNT);
      setData("lvl", "at_level", 1);
      setData("lvl", "time", 0);
      for (var level:int = 1; level <= LEVEL_COUNT; ++level) setData("lvl", level + "c", 1);
    }

    public function clearCurrentLevelData():void {
      currentLevelData = {};
    }

    public function testInit():void {
      if (AppBase.instance.IS_DEBUG == 0) return;
      setData("cur", "stateScene", 10);
      setData("cur", "sceneState", 10);
    }

    // Level 8 opened directly at one of its three arcade games (scenes 32 to 34).
    public function cheatTaviInit():void {
      startStateOf(32, ["invadersState", "pacmanState", "tetrisState"]);
    }

    // Level 30 opened directly at one of its four games (scenes 35 to 38).
    public function cheatTavi30Init():void {
      startStateOf(35, ["statePusa", "stateZuby", "stateBludiste", "stateSuboj"]);
    }

    // The scene firstScene + k starts at stage (k + 1) * 100 with the k-th game's state 0.
    private function startStateOf(firstScene:int, gameStates:Array):void {
      var k:int = AppBase.instance.sRoot.sceneId - firstScene;
      if (k < 0 || k >= gameStates.length) return;
      setData("cur", "sceneState", (k + 1) * 100);
      setData("cur", gameStates[k], 0);
    }
  }
}
