// The script side of the text-engine page benchmark: six paragraphs in the device font Liberation
// Serif at 16 pixels composed into 400-pixel lines, stacked on a sprite and drawn into a bitmap; and
// the same page drawn again with its lines unchanged.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;

  public const PAGE_WIDTH:int = 400;
  public var page:Sprite;
  public var target:BitmapData;
  public var lineCount:int;
  public const PARAGRAPHS:Array = [
    "The keeper of the lighthouse counted the ships that passed each evening, writing their names in a ledger " +
    "whose pages had long since turned yellow. Nobody asked him why; the harbour-master said it was a habit of " +
    "thirty years, and habits, like tides, do not need reasons.",
    "On stormy nights he climbed the stairs twice as often, polishing the great lens until it shone, and " +
    "listening to the foghorns answer one another across the bay. Visitors found him quiet but kind, always " +
    "ready with tea and a story about the wreck of the Albatross.",
    "In spring the gulls returned to nest on the rocks below, and he would watch them for hours from the gallery, " +
    "noting which pairs came back and which did not. The children of the village called him the bird man, which " +
    "pleased him more than he let on.",
    "When the new automatic lamp was installed, the engineers shook his hand and told him he could rest at last. " +
    "He thanked them, walked down the hill to the village, and the next evening climbed the stairs again, ledger " +
    "under his arm, because someone ought to count the ships.",
    "The ledger is in the museum now, forty-one volumes bound in cracked leather. Every page holds a date, the " +
    "weather, and a column of names in the same careful hand: fishing boats, ferries, a tall ship once, and on " +
    "the last page a single line that reads all safe.",
    "Visitors read it slowly. Some of them find the names of their grandparents' boats, and stand a while at the " +
    "glass case, and then go out onto the headland where the lamp still turns, sweeping the water every ten " +
    "seconds as it has done for a hundred years."
  ];

  public function prepare():void {
    target = new BitmapData(PAGE_WIDTH + 20, 900, false, 0xFFFFFF);
    composeAndDraw();
    // A page that drew nothing measures nothing.
    if (target.getColorBoundsRect(0xFFFFFF, 0xFFFFFF, false).isEmpty()) throw new Error("the page drew no text");
  }

  // Composes every paragraph into lines, stacks them baseline under baseline and draws the page.
  public function composeAndDraw():void {
    page = new Sprite();
    lineCount = 0;
    var format:ElementFormat = new ElementFormat(new FontDescription("Liberation Serif", "normal", "normal", "device"), 16);
    var y:Number = 0;
    for each (var text:String in PARAGRAPHS) {
      var block:TextBlock = new TextBlock(new TextElement(text, format));
      for (var line:TextLine = block.createTextLine(null, PAGE_WIDTH); line != null;
           line = block.createTextLine(line, PAGE_WIDTH)) {
        y += line.ascent;
        line.x = 10;
        line.y = y;
        y += line.descent;
        page.addChild(line);
        ++lineCount;
      }
      block.releaseLineCreationData();
    }
    redraw();
  }

  // Draws the composed page again: its lines are not composed again.
  public function redraw():void {
    target.fillRect(target.rect, 0xFFFFFFFF);
    target.draw(page);
  }
}
