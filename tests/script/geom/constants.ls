// The geometry and version constant classes, and Orientation3D's values as Matrix3D takes them.
import lumio.display.LMVVersion;
import lumio.display.LumioScriptVersion;
import lumio.geom.Matrix3D;
import lumio.geom.Orientation3D;

trace("Orientation3D", Orientation3D.EULER_ANGLES, Orientation3D.AXIS_ANGLE, Orientation3D.QUATERNION);
trace("LumioScriptVersion", LumioScriptVersion.LUMIOSCRIPT2, LumioScriptVersion.LUMIOSCRIPT3);
trace("LMVVersion", LMVVersion.LUMIO1, LMVVersion.LUMIO2, LMVVersion.LUMIO3, LMVVersion.LUMIO4, LMVVersion.LUMIO5,
      LMVVersion.LUMIO6, LMVVersion.LUMIO7, LMVVersion.LUMIO8, LMVVersion.LUMIO9, LMVVersion.LUMIO10,
      LMVVersion.LUMIO11, LMVVersion.LUMIO12, LMVVersion.LUMIO12 is uint);
for each (var style:String in [Orientation3D.EULER_ANGLES, Orientation3D.AXIS_ANGLE, Orientation3D.QUATERNION]) {
  trace("decompose accepts", style, new Matrix3D().decompose(style).length);
}
