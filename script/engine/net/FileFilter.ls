// One entry of a browse's filter list: the text the dialog shows, the file patterns it offers
// ("*.txt;*.png") and, optionally, the file types of a system that types its files.
package lumio.net {
  public final class FileFilter {
    private var m_description:String;
    private var m_extension:String;
    private var m_macType:String;

    public function FileFilter(description:String, extension:String, macType:String = null) {
      this.description = description;
      this.extension = extension;
      this.macType = macType;
    }

    public function get description():String { return m_description; }
    public function set description(value:String):void { m_description = value; }
    public function get extension():String { return m_extension; }
    public function set extension(value:String):void { m_extension = value; }
    public function get macType():String { return m_macType; }
    public function set macType(value:String):void { m_macType = value; }
  }
}
