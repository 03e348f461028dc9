// What text objects give a screen reader: their text to search, and their selection as two character
// indexes. No screen reader is ever attached, so nothing calls these; content implements them freely.
package lumio.accessibility {
  public interface ISearchableText {
    function get searchText():String;
  }

  public interface ISimpleTextSelection {
    function get selectionAnchorIndex():int;
    function get selectionActiveIndex():int;
  }
}
