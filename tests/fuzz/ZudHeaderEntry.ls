// The compiled side of zud_header_fuzz: the input as ZUD data read by the texture library's header
// reader. Data that is not ZUD, an unknown format and a header cut short are refused with their own
// errors; any other error gets out of the entry. Answers the header as "format width height levels
// cube", or null when refused.
package fuzzentry {
  import lumio.errors.EOFError;
  import lumio.utils.ByteArray;

  import skylark.textures.ZudData;

  public class ZudHeaderEntry {
    public static function run(input:ByteArray):String {
      var zudData:ZudData;
      try {
        zudData = new ZudData(input);
      } catch (error:ArgumentError) {
        if (error.message != "Invalid ZUD data") throw error;
        return null;
      } catch (error:EOFError) {
        return null;
      } catch (error:Error) {
        if (error.message != "Invalid ZUD format") throw error;
        return null;
      }
      return zudData.format + " " + zudData.width + " " + zudData.height + " " + zudData.numTextures + " " +
             zudData.isCubeMap;
    }
  }
}
