// The tags of an MP3 sound; the sound adds a property for every further text frame it finds.
package lumio.media {
  public dynamic class ID3Info {
    public var songName:String;
    public var artist:String;
    public var album:String;
    public var year:String;
    public var comment:String;
    public var genre:String;
    public var track:String;

    public function ID3Info() {
      super();
    }
  }
}
