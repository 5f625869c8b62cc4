<?xml version="1.0" encoding="windows-1252"?><SEC xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="http://www.quillmark.com/qmdownloads/xml/quillmarkSEC.xsd"><MTA NAME="SUBFORMAT" CONTENT="NEW"/><BRK/><BRK/><SCN>00 00 00.00 00</SCN><BRK/>
<BRK/>
<STL>[DOORS &amp; &lt;FRAMES&gt;]</STL><BRK/><DTE>mm/yy</DTE><BRK/><NTE><BRK/><AST/><BRK/><NPR>NOTE:  This specification covers the requirements for <SCP>[Steel &amp; wood
&lt;doors&gt;]</SCP>.</NPR><BRK/><AST/><BRK/></NTE><BRK/><PRT><TTL>PART 1   A &amp; B</TTL><BRK/><BRK/></PRT>   <END/><BRK/></SEC>