// The game's on-screen log: a large log box and a small statistics box drawn over the game. Every part
// of the game writes its diagnostic lines through the singleton; while the console is disabled they
// are dropped. With `echo` set (by a test's document class, or the launch argument --console-echo)
// every line written also goes to trace(), enabled or not, so runs can be checked by their output.
package quenby.utils {
  import lumio.desktop.NativeApplication;
  import lumio.display.DisplayObjectContainer;
  import lumio.display.Sprite;
  import lumio.events.InvokeEvent;
  import lumio.text.TextField;
  import lumio.text.TextFieldType;
  import lumio.text.TextFormat;

  public class Console extends Sprite {
    public static var echo:Boolean = false;
    public static const ECHO_ARGUMENT:String = "--console-echo";
    private static var _instance:Console;

    public var defaultSize:int = 14;
    public var defaultColor:int = 0xFF0033;
    public var enabled:Boolean = false;
    public var statsEnabled:Boolean = true;
    public var textBox:TextField;
    public var stats:TextField;
    public var textFormat:TextFormat;
    public var defaultFont:String = "Courier";

    public function Console() {
      textBox = new TextField();
      stats = new TextField();
      textFormat = new TextFormat();
      textBox.text = "";
      textBox.embedFonts = false;
      textBox.selectable = false;
      textBox.wordWrap = true;
      textBox.mouseEnabled = false;
      textBox.width = 1800;
      textBox.height = 400;
      textBox.type = TextFieldType.DYNAMIC;
      textBox.x = 0;
      textFormat.font = defaultFont;
      textFormat.color = defaultColor;
      textFormat.size = defaultSize;
      textBox.defaultTextFormat = textFormat;
      textBox.mouseWheelEnabled = false;
      stats.text = "";
      stats.selectable = false;
      stats.wordWrap = true;
      stats.mouseEnabled = false;
      stats.width = 200;
      stats.height = 100;
      stats.type = TextFieldType.DYNAMIC;
      stats.x = 0;
      // Assigning a default format copies it, so the same object serves both boxes.
      textFormat.font = "Courier";
      textFormat.color = 0xFF00FF;
      textFormat.size = 9;
      stats.defaultTextFormat = textFormat;
      // The launch invoke, replayed to a late listener, carries the program's arguments. Code that is
      // not application content (the game's classes run by a tool's script host) has no application
      // object and no launch arguments: its console only keeps its lines.
      try {
        NativeApplication.nativeApplication.addEventListener(InvokeEvent.INVOKE, function(event:InvokeEvent):void {
          if (event.arguments.indexOf(ECHO_ARGUMENT) >= 0) echo = true;
        });
      } catch (error:Error) {
        return;
      }
    }

    public static function get instance():Console {
      if (_instance == null) _instance = new Console();
      return _instance;
    }

    public static function getInstance():Console { return instance; }

    // Appends the text and a line feed to the log.
    public function write(str:*, color:int = -1, size:int = -1):void {
      append(String(str), "\n", color, size);
    }

    // Appends the text to the log without ending the line.
    public function writeln(str:*, color:int = -1, size:int = -1):void {
      append(String(str), "", color, size);
    }

    private function append(text:String, ending:String, color:int, size:int):void {
      if (echo) trace(text);
      if (!enabled) return;
      // A styled write sets the format every later plain write keeps.
      if (color != -1 || size != -1) {
        textFormat.color = color == -1 ? defaultColor : color;
        textFormat.size = size == -1 ? defaultSize : size;
        textFormat.font = defaultFont;
        textBox.defaultTextFormat = textFormat;
      }
      textBox.appendText(text + ending);
      textBox.scrollV = textBox.maxScrollV;
    }

    // Appends a line to the statistics box, whether the log is enabled or not.
    public function ws(str:*):void {
      if (statsEnabled) stats.appendText(String(str) + "\n");
    }

    public function cs():void { stats.text = ""; }

    public function clear():void { textBox.text = ""; }

    // Attaches the console and its boxes to a container, or with null takes the boxes off the console.
    public function setContainer(container:DisplayObjectContainer):void {
      try {
        if (container != null) {
          container.addChild(this);
          addChild(textBox);
          addChild(stats);
          container.mouseEnabled = false;
        } else {
          if (textBox.parent != null) removeChild(textBox);
          if (stats.parent != null) removeChild(stats);
        }
      } catch (error:Error) {
        write("CONSOLE ERR:" + error.getStackTrace());
      }
    }

    public function setPosition(x:int, y:int, width:int, height:int, statsX:int, statsY:int):void {
      textBox.x = x;
      textBox.y = y;
      textBox.width = width;
      textBox.height = height;
      stats.x = statsX;
      stats.y = statsY;
    }
  }
}
